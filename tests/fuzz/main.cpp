// korva-fuzz: mutation fuzzing of what the module and its test server read from outside.
//
//   korva-fuzz [--target NAME]... [--seconds S] [--runs N] [--seed N] [--replay FILE]
//
// Each target runs its seeds, then mutated inputs until S seconds or N inputs have passed
// (per target). Inputs follow from the seed alone: "--seed 7 --runs 1200" replays the same
// 1200 inputs. A crash or a hang keeps its input in fuzz-crash-<target>.txt or
// fuzz-hang-<target>.txt; --replay runs one such file. Exit code 0 when every input passed.

#include "CrashGuard.h"
#include "FuzzTarget.h"
#include "Mutator.h"

#include <QApplication>
#include <QFile>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <optional>

namespace {

struct Options {
    std::vector<std::string> targets;
    double seconds = 10;
    std::optional<long long> runs;
    std::uint64_t seed = 15;
    std::string replay;
    unsigned timeLimit = 20;
};

struct Figures {
    long long inputs = 0;
    long long failures = 0;
};

constexpr size_t kMaxInputSize = 1 << 20;

FuzzTarget makeTarget(const std::string& name) {
    if (name == "dialeto")
        return dialectTarget();
    if (name == "reescrita")
        return rewriteTarget();
    if (name == "traducao")
        return translationFileTarget();
    if (name == "configuracao")
        return moduleSettingsTarget();
    if (name == "numedit")
        return numEditTarget();
    if (name == "sessao")
        return sessionTarget();
    if (name == "opcoes-host")
        return hostOptionsTarget();
    if (name == "conexao")
        return connectionStringTarget();
    throw std::invalid_argument("unknown target: " + name);
}

std::string shown(const std::string& input) {
    std::string out;
    for (unsigned char c : input.substr(0, 200))
        out += c >= 32 && c < 127 ? std::string(1, char(c)) : "\\x" + std::to_string(c);
    return input.size() > 200 ? out + "…" : out;
}

bool runOne(const FuzzTarget& target, const std::string& input, const Options& options) {
    CrashGuard::begin(target.name, input, options.timeLimit);
    std::string failure;
    try {
        target.check(input);
    } catch (const std::exception& error) {
        failure = error.what();
    }
    CrashGuard::end();
    if (failure.empty())
        return true;
    std::fprintf(stderr, "FAILURE in %s: %s\n  input: %s\n", target.name.c_str(), failure.c_str(),
                 shown(input).c_str());
    QFile kept(QString::fromStdString("fuzz-failure-" + target.name + ".txt"));
    if (kept.open(QIODevice::WriteOnly))
        kept.write(input.data(), qint64(input.size()));
    return false;
}

Figures fuzz(const FuzzTarget& target, const Options& options) {
    Figures figures;
    const auto start = std::chrono::steady_clock::now();
    const auto elapsed = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    std::vector<std::string> corpus = target.seeds;
    Mutator mutator(options.seed, target.dictionary, kMaxInputSize);
    for (long long run = 0;; ++run) {
        if (options.runs ? run >= *options.runs : elapsed() >= options.seconds)
            break;
        const bool fromSeeds = static_cast<size_t>(run) < target.seeds.size();
        const std::string input = fromSeeds ? target.seeds[size_t(run)] : mutator.mutate(corpus);
        ++figures.inputs;
        if (!runOne(target, input, options)) {
            ++figures.failures;
            std::fprintf(stderr, "  replay: --target %s --seed %llu --runs %lld\n",
                         target.name.c_str(), static_cast<unsigned long long>(options.seed),
                         run + 1);
        } else if (!fromSeeds && corpus.size() < 512 && run % 16 == 0) {
            corpus.push_back(input); // keep some passing inputs to mutate further
        }
    }
    std::printf("%-13s %10lld inputs  %lld failures  0 crashes  0 hangs  %.0f s  (seed %llu)\n",
                target.name.c_str(), figures.inputs, figures.failures, elapsed(),
                static_cast<unsigned long long>(options.seed));
    std::fflush(stdout);
    return figures;
}

Options parse(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--target" && hasValue)
            options.targets.push_back(argv[++i]);
        else if (arg == "--seconds" && hasValue)
            options.seconds = std::stod(argv[++i]);
        else if (arg == "--runs" && hasValue)
            options.runs = std::stoll(argv[++i]);
        else if (arg == "--seed" && hasValue)
            options.seed = std::stoull(argv[++i]);
        else if (arg == "--replay" && hasValue)
            options.replay = argv[++i];
        else if (arg == "--time-limit" && hasValue)
            options.timeLimit = unsigned(std::stoul(argv[++i]));
        else
            throw std::invalid_argument("unknown option: " + arg);
    }
    if (options.targets.empty())
        options.targets = {"dialeto", "reescrita", "traducao",    "configuracao",
                           "numedit", "sessao",    "opcoes-host", "conexao"};
    return options;
}

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    Options options;
    try {
        options = parse(argc, argv);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 64;
    }
    CrashGuard::install();
    long long failures = 0;
    for (const std::string& name : options.targets) {
        const FuzzTarget target = makeTarget(name);
        if (!options.replay.empty()) {
            QFile file(QString::fromStdString(options.replay));
            if (!file.open(QIODevice::ReadOnly))
                return 66;
            const QByteArray bytes = file.readAll();
            failures += runOne(target, bytes.toStdString(), options) ? 0 : 1;
            continue;
        }
        failures += fuzz(target, options).failures;
    }
    return failures == 0 ? 0 : 1;
}
