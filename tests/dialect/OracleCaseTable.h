#pragma once

#include "DialectFixture.h"

#include <initializer_list>

// A row of a table of Oracle cases: a statement and Oracle's answer to it, the values of its
// rows ('|' between columns, ';' between rows, NULL as "NULL") or the ORA- code its error
// starts with.
struct OracleCase {
    const char* sql;
    const char* answer;
};

class OracleCases : public DialectTest {
protected:
    void expectAnswers(std::initializer_list<OracleCase> cases);
};
