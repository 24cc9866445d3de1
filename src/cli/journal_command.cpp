// SPDX-License-Identifier: Apache-2.0
#include "cli/journal_command.h"

#include <QRegularExpression>
#include <QTimeZone>
#include <algorithm>
#include <iostream>
#include <limits>
#include <map>
#include <optional>
#include <set>

#include "cli/journal_access.h"
#include "cli/journal_audit.h"
#include "journal/journal_text.h"

namespace qn470::cli {
namespace {

constexpr std::string_view kJournalUsage =
    "usage: qn470 journal [--journal LOCATION] list [--imei IMEI] [--since DATE]\n"
    "       qn470 journal [--journal LOCATION] show [--before OUT.pro] [--after OUT.pro] ID\n"
    "       qn470 journal [--journal LOCATION] export --csv\n"
    "       qn470 journal [--journal LOCATION] check\n"
    "       qn470 journal [--journal LOCATION] audit [--values FLEET.csv] [--keep CODES]\n"
    "                                          [--since DATE] [--csv] PROFILE.pro\n"
    "Reads the journal: one entry per load, save, provisioning or restore of a tracker.\n"
    "list prints one line per entry, the fields separated by a tab: id, time (UTC), station,\n"
    "port, IMEI, Device ID, kind, result (- for an empty field). --imei keeps one tracker's\n"
    "entries, --since those from DATE on (YYYY-MM-DD or an ISO 8601 date and time, UTC unless\n"
    "it names an offset).\n"
    "show prints every field of entry ID and the sizes of the states it holds; --before and\n"
    "--after write the profile the tracker held before and after (- for standard output; the\n"
    "fields are not printed then).\n"
    "export --csv prints every entry as CSV, without the states; a field a spreadsheet would\n"
    "evaluate (starting with = + - @, a tab or a carriage return; not a plain negative number)\n"
    "starts with an apostrophe, so it stays text.\n"
    "check runs the database's integrity check (on PostgreSQL: reads every entry) and prints\n"
    "\"ok\" and the number of entries, or each problem found.\n"
    "audit compares what every tracker in the journal last held (the after state of its newest\n"
    "entry with one, else the before state) with what PROFILE.pro, its row of --values and its\n"
    "own values of --keep would give it; one line per IMEI: IMEI, Device ID, time of that state,\n"
    "ok, differs CODES or unknown (never read whole); --since counts only entries from DATE on;\n"
    "--csv writes the lines as export --csv writes its fields. A summary goes to standard error.\n"
    "Control characters of stored values are shown as \\xHH; the journal keeps them as they are.\n"
    "LOCATION is sqlite:PATH or postgresql://USER[:PASSWORD]@HOST[:PORT]/DATABASE; without\n"
    "--journal, $QN470_JOURNAL, else the journal in ~/.local/share/qn470-config.\n"
    "Exit status: 0 success, 1 check found problems or audit a tracker not ok, 2 bad input, an "
    "unknown ID or a journal\n"
    "that cannot be opened or read to the end.\n";

// The options each subcommand takes besides --journal; flags take no value.
const std::map<std::string, std::set<std::string_view>, std::less<>> kSubcommandOptions = {
    {"list", {"--imei", "--since"}},
    {"show", {"--before", "--after"}},
    {"export", {"--csv"}},
    {"check", {}},
    {"audit", {"--values", "--keep", "--since", "--csv"}},
};
const std::set<std::string_view> kFlags = {"--csv"};

struct Options {
    std::string journal;
    std::map<std::string, std::string, std::less<>> values;  // option -> value ("" for a flag)
    std::vector<std::string> positional;
};

std::string narrow(const QString& text) {
    return text.toLocal8Bit().toStdString();
}

std::optional<std::string> parseOptions(const Arguments& args, Options& options) {
    std::vector<OptionSpec> known = {{"--journal"}};
    for (const auto& [subcommand, names] : kSubcommandOptions) {
        for (const std::string_view name : names) {
            known.push_back({name, !kFlags.contains(name)});
        }
    }
    const auto take = [&](std::string_view arg,
                          const std::string& value) -> std::optional<std::string> {
        if (!kFlags.contains(arg) && value.empty()) {
            return std::string(arg) + " needs a value";
        }
        if (arg == "--journal") {
            options.journal = value;
        } else {
            options.values[std::string(arg)] = value;
        }
        return std::nullopt;
    };
    return scanOptions(args, known, take, options.positional);
}

std::optional<QDateTime> parseSince(const std::string& text) {
    const QString value = QString::fromLocal8Bit(text.c_str());
    static const QRegularExpression dateOnly(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    if (dateOnly.match(value).hasMatch()) {
        const QDate date = QDate::fromString(value, Qt::ISODate);
        if (!date.isValid()) {
            return std::nullopt;
        }
        return QDateTime(date, QTime(0, 0), QTimeZone::utc());
    }
    const QDateTime time = QDateTime::fromString(value, Qt::ISODateWithMs);
    if (!time.isValid() || value.size() < 16) {
        return std::nullopt;
    }
    // Without an offset the text is UTC, as every time the journal shows.
    return time.timeSpec() == Qt::LocalTime ? QDateTime(time.date(), time.time(), QTimeZone::utc())
                                            : time;
}

std::string notADate(const std::string& text) {
    return "--since " + text + ": not a date (YYYY-MM-DD or YYYY-MM-DDTHH:MM[:SS[.mmm]][Z|+HH:MM])";
}

std::optional<qint64> parseId(const std::string& text) {
    long long id = 0;
    if (parseBounded(text, 1, std::numeric_limits<long long>::max(), id) != Number::Ok) {
        return std::nullopt;
    }
    return id;
}

QString timeText(const QDateTime& time) {
    return time.toUTC().toString(Qt::ISODateWithMs);
}

// One field on one line, no control character raw: tabs separate the fields of a list.
std::string oneLine(const QString& text) {
    return narrow(escapeControls(text));
}

std::string column(const QString& text) {
    return text.isEmpty() ? std::string("-") : oneLine(text);
}

int journalError(const QString& error) {
    return badInput(narrow(error));
}

int runList(Journal& journal, const Options& options) {
    JournalFilter filter;
    if (const auto imei = options.values.find("--imei"); imei != options.values.end()) {
        filter.imei = QString::fromLocal8Bit(imei->second.c_str());
    }
    if (const auto since = options.values.find("--since"); since != options.values.end()) {
        filter.since = parseSince(since->second);
        if (!filter.since) {
            return badInput(notADate(since->second));
        }
    }
    QString error;
    const std::vector<JournalEntry> entries = journal.list(filter, &error);
    if (!error.isEmpty()) {
        return journalError(error);
    }
    for (const JournalEntry& e : entries) {
        std::cout << e.id << '\t' << narrow(timeText(e.time)) << '\t' << column(e.station) << '\t'
                  << column(e.port) << '\t' << column(e.imei) << '\t' << column(e.deviceId) << '\t'
                  << column(e.kind) << '\t' << column(e.result) << '\n';
    }
    return kExitOk;
}

std::string stateSize(const QByteArray& state) {
    return state.isEmpty()
               ? std::string("none")
               : std::to_string(state.size()) + (state.size() == 1 ? " byte" : " bytes");
}

int runShow(Journal& journal, const Options& options) {
    const std::optional<qint64> id = parseId(options.positional[1]);
    if (!id) {
        return badInput("ID " + options.positional[1] + ": not an entry number");
    }
    QString error;
    const std::optional<JournalEntry> found = journal.entry(*id, &error);
    if (!found) {
        return error.isEmpty() ? badInput("no entry " + std::to_string(*id) + " in the journal")
                               : journalError(error);
    }
    const JournalEntry& e = *found;
    const struct {
        std::string_view option;
        std::string_view name;
        const QByteArray& bytes;
    } states[] = {{"--before", "before", e.before}, {"--after", "after", e.after}};
    std::vector<std::pair<std::string, const QByteArray*>> outputs;
    for (const auto& state : states) {
        const auto out = options.values.find(state.option);
        if (out == options.values.end()) {
            continue;
        }
        // Checked before anything is written, so a failing command writes nothing.
        if (state.bytes.isEmpty()) {
            return badInput("entry " + std::to_string(e.id) + " has no " + std::string(state.name) +
                            " state");
        }
        outputs.emplace_back(out->second, &state.bytes);
    }
    const bool toStdout = std::any_of(outputs.begin(), outputs.end(),
                                      [](const auto& o) { return o.first == kStdoutName; });
    if (outputs.size() == 2 && outputs[0].first == outputs[1].first && toStdout) {
        return badInput("--before and --after cannot both be standard output");
    }
    for (const auto& [name, bytes] : outputs) {
        if (!writeOutput(name, std::string_view(bytes->constData(), bytes->size()))) {
            return kExitBadInput;
        }
    }
    if (toStdout) {
        return kExitOk;
    }
    const std::pair<std::string_view, std::string> fields[] = {
        {"id", std::to_string(e.id)},
        {"time", narrow(timeText(e.time))},
        {"station", oneLine(e.station)},
        {"port", oneLine(e.port)},
        {"imei", oneLine(e.imei)},
        {"device id", oneLine(e.deviceId)},
        {"firmware", oneLine(e.firmware)},
        {"kind", oneLine(e.kind)},
        {"result", oneLine(e.result)},
        {"profile", oneLine(e.profileName)},
        {"profile sha256", oneLine(e.profileSha256)},
        {"codes written",
         e.codesWritten.isEmpty() ? std::string("none") : oneLine(e.codesWritten.join(' '))},
        {"before", stateSize(e.before)},
        {"after", stateSize(e.after)},
    };
    for (const auto& [label, value] : fields) {
        std::cout << label << ": " << value << '\n';
    }
    return kExitOk;
}

int runCheck(Journal& journal) {
    QString error;
    const std::optional<JournalCheck> found = journal.check(&error);
    if (!found) {
        return journalError(error);
    }
    if (found->problems.isEmpty()) {
        std::cout << "ok: " << found->entries << (found->entries == 1 ? " entry" : " entries")
                  << '\n';
        return kExitOk;
    }
    for (const QString& problem : found->problems) {
        std::cout << oneLine(problem) << '\n';
    }
    std::cerr << "qn470: the journal is damaged (" << found->problems.size()
              << (found->problems.size() == 1 ? " problem" : " problems") << ")\n";
    return kExitDiffers;
}

int runExport(Journal& journal) {
    QString error;
    const QByteArray csv = journal.exportCsv(&error);
    if (!error.isEmpty()) {
        return journalError(error);
    }
    writeStdout(std::string_view(csv.constData(), csv.size()));
    return kExitOk;
}

}  // namespace

int runJournal(const Arguments& args) {
    if (wantsHelp(args)) {
        return printUsage(kJournalUsage);
    }
    Options options;
    const auto usageError = [](const std::string& message) {
        badInput(message);
        std::cerr << kJournalUsage;
        return kExitBadInput;
    };
    if (const std::optional<std::string> error = parseOptions(args, options)) {
        return usageError(*error);
    }
    if (options.positional.empty()) {
        return usageError("missing subcommand (list, show, export, check or audit)");
    }
    const std::string& subcommand = options.positional[0];
    const auto allowed = kSubcommandOptions.find(subcommand);
    if (allowed == kSubcommandOptions.end()) {
        return usageError("unknown journal subcommand " + subcommand);
    }
    for (const auto& [option, value] : options.values) {
        if (!allowed->second.contains(option)) {
            return usageError(option + " is not an option of journal " + subcommand);
        }
    }
    const std::size_t wanted = subcommand == "show" || subcommand == "audit" ? 2 : 1;
    if (options.positional.size() != wanted) {
        return usageError(options.positional.size() < wanted ? "missing argument"
                                                             : "too many arguments");
    }
    if (subcommand == "export" && !options.values.contains("--csv")) {
        return usageError("export needs --csv (the only format)");
    }
    std::unique_ptr<Journal> journal = openJournalOrReport(options.journal);
    if (!journal) {
        return kExitBadInput;
    }
    if (subcommand == "list") {
        return runList(*journal, options);
    }
    if (subcommand == "show") {
        return runShow(*journal, options);
    }
    if (subcommand == "check") {
        return runCheck(*journal);
    }
    if (subcommand == "audit") {
        AuditOptions audit;
        audit.profile = options.positional[1];
        const auto option = [&](std::string_view name) -> const std::string* {
            const auto it = options.values.find(name);
            return it != options.values.end() ? &it->second : nullptr;
        };
        if (const std::string* values = option("--values")) {
            audit.values = *values;
        }
        if (const std::string* keep = option("--keep")) {
            audit.keep = *keep;
        }
        if (const std::string* since = option("--since")) {
            audit.since = parseSince(*since);
            if (!audit.since) {
                return badInput(notADate(*since));
            }
        }
        audit.csv = option("--csv") != nullptr;
        return runAudit(*journal, audit);
    }
    return runExport(*journal);
}

}  // namespace qn470::cli
