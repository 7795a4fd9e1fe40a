#pragma once

#include <QString>

class QCommandLineParser;

// QCommandLineParser's own texts, which Qt writes in English unless its translations are
// installed: the help's headings and the parser's errors, in Portuguese.
namespace CommandLineTexts {
// The parser's help text with Portuguese headings.
QString help(const QCommandLineParser& parser);
// Why the parser refused the command line, naming the option.
QString error(const QCommandLineParser& parser);
} // namespace CommandLineTexts
