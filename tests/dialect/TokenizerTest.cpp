#include "platform/sql/Tokenizer.h"

#include "platform/sql/DialectError.h"

#include <gtest/gtest.h>

using namespace server::dialect;

namespace {

std::string describe(const std::vector<Token>& tokens) {
    std::string out;
    for (const Token& token : tokens) {
        static const char* const kinds[] = {"N", "#", "S", "P", "Y", "R"};
        out += std::string(kinds[static_cast<int>(token.kind)]) + "[" + token.text + "]";
    }
    return out;
}

TEST(Tokenizer, ReadsEveryKindAndDropsComments) {
    const struct {
        const char* sql;
        const char* tokens;
    } cases[] = {
        {"SELECT /*PRG# 7823*/ 1 FROM DUAL", "N[SELECT]#[1]N[FROM]N[DUAL]"},
        {"a -- fim; 'x\nb", "N[a]N[b]"},
        {"'it''s' || 'x'", "S['it''s']Y[||]S['x']"},
        {"\"Código\" T.\"X\"\"Y\" W.*", "N[\"Código\"]N[T.\"X\"\"Y\"]N[W.*]"},
        {":empresa :Chave :1", "P[:EMPRESA]P[:CHAVE]P[:1]"},
        {"0.9999 .5 1e3 2.5E-2", "#[0.9999]#[.5]#[1e3]#[2.5E-2]"},
        {"a<>b a!=b a^=b a<=b x(+)", "N[a]Y[<>]N[b]N[a]Y[!=]N[b]N[a]Y[<>]N[b]N[a]Y[<=]N[b]"
                                     "N[x]Y[(]Y[+]Y[)]"},
        {"KORVA_MAT.F_X(:a,:B)", "N[KORVA_MAT.F_X]Y[(]P[:A]Y[,]P[:B]Y[)]"},
        {"'/* not a comment */'", "S['/* not a comment */']"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(describe(tokenize(c.sql)), c.tokens) << c.sql;
}

TEST(Tokenizer, NamesTheTextItCannotRead) {
    const struct {
        const char* sql;
        const char* message;
    } cases[] = {
        {"SELECT 'aberto", "ORA-01756"},
        {"SELECT \"aberto", "ORA-01740"},
        {"SELECT 1 /* sem fim", "ORA-01742"},
        {"SELECT * FROM T@LINK", "ORA-00911: caractere inválido: @"},
    };
    for (const auto& c : cases) {
        try {
            tokenize(c.sql);
            ADD_FAILURE() << c.sql;
        } catch (const DialectError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

} // namespace
