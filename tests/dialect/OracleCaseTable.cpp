#include "OracleCaseTable.h"

#include "platform/db/DatabaseError.h"

namespace {

std::string joined(const Rows& rows) {
    std::string text;
    for (size_t r = 0; r < rows.size(); ++r) {
        if (r > 0)
            text += ';';
        for (size_t c = 0; c < rows[r].size(); ++c)
            text += (c > 0 ? "|" : "") + rows[r][c];
    }
    return text;
}

} // namespace

void OracleCases::expectAnswers(std::initializer_list<OracleCase> cases) {
    for (const OracleCase& c : cases) {
        const std::string answer = c.answer;
        if (answer.rfind("ORA-", 0) == 0) {
            const std::string message = failure(c.sql);
            EXPECT_EQ(message.rfind(answer, 0), 0u) << c.sql << "\n" << message;
        } else {
            EXPECT_EQ(joined(rows(c.sql)), answer) << c.sql;
        }
    }
}
