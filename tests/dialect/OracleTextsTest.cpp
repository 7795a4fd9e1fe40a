#include "OracleCaseTable.h"

// Texts as Oracle's SQL Language Reference describes them; each group names the section.
namespace {

using OracleTexts = OracleCases;

TEST_F(OracleTexts, SubstrCountsCharactersAndGivesNullForNothing) {
    // "Character Functions Returning Character Values: SUBSTR": position 0 is read as 1, a
    // negative one counts from the end, a length below 1 gives NULL, floating-point arguments are
    // truncated to integers; lengths are in characters.
    expectAnswers({
        {"SELECT SUBSTR('ABCDEFG', 3, 4) FROM DUAL", "CDEF"},
        {"SELECT SUBSTR('ABCDEFG', -5, 4) FROM DUAL", "CDEF"},
        {"SELECT SUBSTR('ABC', 0, 2) FROM DUAL", "AB"},
        {"SELECT SUBSTR('ABC', 5) FROM DUAL", "NULL"},
        {"SELECT SUBSTR('ABC', 2, 0) FROM DUAL", "NULL"},
        {"SELECT SUBSTR('ABC', -4) FROM DUAL", "NULL"},
        {"SELECT SUBSTR('ABC', 1.9, 1.9) FROM DUAL", "A"},
        {"SELECT SUBSTR('ação', 2, 2) FROM DUAL", "çã"},
        {"SELECT SUBSTR(12345, 2, 3) FROM DUAL", "234"},
        {"SELECT LENGTH(SUBSTR('ABC', 2, 0)) FROM DUAL", "NULL"},
    });
}

TEST_F(OracleTexts, TrimmingAndPaddingGiveNullForAnEmptyResult) {
    // "Character Functions Returning Character Values": LTRIM, RTRIM, TRIM, LPAD, RPAD. Oracle
    // has no zero-length text ("Nulls": a character value of length zero is null).
    expectAnswers({
        {"SELECT LTRIM('<=====>BROWNING<=====>', '<>=') FROM DUAL", "BROWNING<=====>"},
        {"SELECT RTRIM('<=====>BROWNING<=====>', '<>=') FROM DUAL", "<=====>BROWNING"},
        {"SELECT LTRIM('xx', 'x') FROM DUAL", "NULL"},
        {"SELECT RTRIM('  a  ') || '|' FROM DUAL", "  a|"},
        {"SELECT LTRIM('ãão', 'ã') FROM DUAL", "o"},
        {"SELECT TRIM(LEADING '0' FROM '00120') FROM DUAL", "120"},
        {"SELECT TRIM(TRAILING '0' FROM '1200') FROM DUAL", "12"},
        {"SELECT TRIM(BOTH 'x' FROM 'xaxx') FROM DUAL", "a"},
        {"SELECT TRIM('x' FROM 'xax') FROM DUAL", "a"},
        {"SELECT TRIM(LEADING FROM '  a ') || '|' FROM DUAL", "a |"},
        {"SELECT TRIM(LEADING '0' FROM '000') FROM DUAL", "NULL"},
        {"SELECT TRIM(LEADING '00' FROM '001') FROM DUAL", "ORA-30001"},
        {"SELECT LPAD('Page 1', 15, '*.') FROM DUAL", "*.*.*.*.*Page 1"},
        {"SELECT RPAD('MORRISON', 12, 'ab') FROM DUAL", "MORRISONabab"},
        {"SELECT LPAD('abc', 2) FROM DUAL", "ab"},
        {"SELECT RPAD('a', 3) || '|' FROM DUAL", "a  |"},
        {"SELECT LPAD('abc', 0) FROM DUAL", "NULL"},
        {"SELECT LPAD('ção', 5, 'ã') FROM DUAL", "ããção"},
    });
}

TEST_F(OracleTexts, InstrAndReplaceSearchByCharacter) {
    // "Character Functions Returning Number Values: INSTR" (a negative position searches
    // backwards from the end; an occurrence below 1 is an error) and "REPLACE" (a missing or
    // null replacement removes the search string).
    expectAnswers({
        {"SELECT INSTR('CORPORATE FLOOR', 'OR', 3, 2) FROM DUAL", "14"},
        {"SELECT INSTR('CORPORATE FLOOR', 'OR', -3, 2) FROM DUAL", "2"},
        {"SELECT INSTR('CORPORATE FLOOR', 'OR') FROM DUAL", "2"},
        {"SELECT INSTR('abc', 'z') FROM DUAL", "0"},
        {"SELECT INSTR('ação', 'ã') FROM DUAL", "3"},
        {"SELECT INSTR('aaa', 'aa', 1, 2) FROM DUAL", "2"},
        {"SELECT INSTR('abc', NULL) FROM DUAL", "NULL"},
        {"SELECT INSTR('abc', 'b', 1, 0) FROM DUAL", "ORA-01428"},
        {"SELECT REPLACE('JACK and JUE', 'J', 'BL') FROM DUAL", "BLACK and BLUE"},
        {"SELECT REPLACE('abc', 'b') FROM DUAL", "ac"},
        {"SELECT REPLACE('abc', NULL, 'x') FROM DUAL", "abc"},
        {"SELECT REPLACE('aa', 'a') FROM DUAL", "NULL"},
    });
}

TEST_F(OracleTexts, CaseChangesEveryLetterAccentsToo) {
    // "Character Functions Returning Character Values: UPPER, LOWER, INITCAP" (words are
    // delimited by white space or characters that are not alphanumeric).
    expectAnswers({
        {"SELECT UPPER('açúcar') FROM DUAL", "AÇÚCAR"},
        {"SELECT LOWER('AÇÚCAR CRISTAL') FROM DUAL", "açúcar cristal"},
        {"SELECT INITCAP('the soap') FROM DUAL", "The Soap"},
        {"SELECT INITCAP('açúcar CRISTAL-refinado') FROM DUAL", "Açúcar Cristal-Refinado"},
        {"SELECT COUNT(*) FROM DUAL WHERE UPPER('Açúcar cristal') LIKE UPPER('%açú%')", "1"},
    });
}

TEST_F(OracleTexts, LiteralsAndConcatenation) {
    // "Literals: Text Literals" (N'…', q'[…]' with any delimiter) and "Concatenation Operator"
    // (NULL concatenated with a text gives the text).
    expectAnswers({
        {"SELECT q'[it's]' FROM DUAL", "it's"},
        {"SELECT q'{a}b}' FROM DUAL", "a}b"},
        {"SELECT Q'!x'y!' FROM DUAL", "x'y"},
        {"SELECT N'ação' FROM DUAL", "ação"},
        {"SELECT nq'<a>' FROM DUAL", "a"},
        {"SELECT 'a' || NULL || 'b' FROM DUAL", "ab"},
        {"SELECT NULL || '' FROM DUAL", "NULL"},
        {"SELECT q'[abc' FROM DUAL", "ORA-01756"},
    });
}

TEST_F(OracleTexts, LiteralsAndUserCompareWithBlanksPadded) {
    // "Data Type Comparison Rules: Blank-Padded and Nonpadded Comparison Semantics": text
    // literals and USER compare blank-padded; a column of VARCHAR2 does not.
    sqlite("CREATE TABLE KORVA.TEXTOS(T TEXT); INSERT INTO KORVA.TEXTOS VALUES ('a ')");
    expectAnswers({
        {"SELECT CASE WHEN 'a ' = 'a' THEN 'T' ELSE 'F' END FROM DUAL", "T"},
        {"SELECT CASE WHEN 'a' < 'a  ' THEN 'T' ELSE 'F' END FROM DUAL", "F"},
        {"SELECT CASE WHEN 'a' <> 'b ' THEN 'T' ELSE 'F' END FROM DUAL", "T"},
        {"SELECT CASE WHEN USER = 'ANA  ' THEN 'T' ELSE 'F' END FROM DUAL", "T"},
        {"SELECT COUNT(*) FROM KORVA.TEXTOS WHERE T = 'a'", "0"},
    });
}

} // namespace
