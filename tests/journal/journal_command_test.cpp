// SPDX-License-Identifier: Apache-2.0
// qn470 journal as a process, on a SQLite journal filled through the library.

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimeZone>

#include "journal/journal.h"

namespace qn470 {
namespace {

struct CliRun {
    int exitCode = -1;
    QByteArray out;
    QString err;
};

CliRun qn470(const QStringList& arguments, const QString& environmentJournal = {}) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("QN470_JOURNAL"));
    if (!environmentJournal.isEmpty()) {
        environment.insert(QStringLiteral("QN470_JOURNAL"), environmentJournal);
    }
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(QN470_CLI), arguments);
    CliRun run;
    if (!process.waitForFinished(20000) || process.exitStatus() != QProcess::NormalExit) {
        ADD_FAILURE() << "qn470 " << arguments.join(' ').toStdString() << " did not finish";
        return run;
    }
    run.exitCode = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

QByteArray everyByte() {
    QByteArray bytes;
    for (int i = 0; i < 256; ++i) {
        bytes += char(i);
    }
    return bytes;
}

TEST(JournalCommand, ListsShowsWritesStatesAndExports) {
    QTemporaryDir dir;
    const QString location = QStringLiteral("sqlite:") + dir.filePath(QStringLiteral("j.sqlite"));
    const QDateTime t0(QDate(2026, 3, 1), QTime(10, 0, 0, 5), QTimeZone::utc());
    QString error;
    std::unique_ptr<Journal> journal = Journal::open(location, &error);
    ASSERT_TRUE(journal) << error.toStdString();
    JournalEntry load;
    load.time = t0;
    load.station = QStringLiteral("bench 1");
    load.port = QStringLiteral("ttyUSB0");
    load.imei = QStringLiteral("356938035643809");
    load.kind = QStringLiteral("load");
    load.result = QStringLiteral("ok");
    JournalEntry save = load;
    save.time = t0.addDays(2);
    save.deviceId = QStringLiteral("Wagen\t7");
    save.kind = QStringLiteral("save");
    save.result = QStringLiteral("differs C1");
    save.codesWritten = {QStringLiteral("C1"), QStringLiteral("Pa")};
    save.before = everyByte();
    save.after = "after bytes";
    JournalEntry other = load;
    other.imei = QStringLiteral("1");
    other.deviceId = QStringLiteral("\x1b]0;owned\x07\x1b[2J");  // retitles, clears the screen
    for (const JournalEntry& e : {load, save, other}) {
        ASSERT_GT(journal->record(e, &error), 0) << error.toStdString();
    }

    const QByteArray all =
        "1\t2026-03-01T10:00:00.005Z\tbench 1\tttyUSB0\t356938035643809\t-\tload\tok\n"
        "2\t2026-03-03T10:00:00.005Z\tbench 1\tttyUSB0\t356938035643809\tWagen\\x097\tsave\t"
        "differs C1\n"
        "3\t2026-03-01T10:00:00.005Z\tbench 1\tttyUSB0\t1\t\\x1B]0;owned\\x07\\x1B[2J\tload\t"
        "ok\n";
    CliRun run = qn470({"journal", "list"}, location);  // from $QN470_JOURNAL
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, all);
    run = qn470({"journal", "list", "--imei", "356938035643809", "--since", "2026-03-02",
                 "--journal", location});
    EXPECT_EQ(run.out, all.split('\n')[1] + '\n');
    run = qn470({"journal", "--journal=" + location, "list", "--since=2026-03-01T10:00:00.006"});
    EXPECT_EQ(run.out, all.split('\n')[1] + '\n');

    const QString before = dir.filePath(QStringLiteral("before.pro"));
    run = qn470({"journal", "--journal", location, "show", "2", "--before", before});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains("\ndevice id: Wagen\\x097\n")) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("\ncodes written: C1 Pa\nbefore: 256 bytes\nafter: 11 bytes\n"));
    QFile written(before);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), everyByte());
    run = qn470({"journal", "show", "--after", "-", "2"}, location);
    EXPECT_EQ(run.out, "after bytes");

    run = qn470({"journal", "export", "--csv"}, location);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, journal->exportCsv(&error));

    const struct {
        QStringList args;
        QString message;
    } failures[] = {
        {{"journal", "show", "9"}, "qn470: no entry 9 in the journal\n"},
        {{"journal", "show", "1", "--before", dir.filePath("none.pro")},
         "qn470: entry 1 has no before state\n"},
        {{"journal", "show", "x1"}, "qn470: ID x1: not an entry number\n"},
        {{"journal", "list", "--since", "2026-02-30"},
         "qn470: --since 2026-02-30: not a date (YYYY-MM-DD or "
         "YYYY-MM-DDTHH:MM[:SS[.mmm]][Z|+HH:MM])\n"},
        {{"journal", "--journal", "mysql://x", "list"},
         "qn470: journal mysql://x: not a journal location; use sqlite:PATH or "
         "postgresql://USER[:PASSWORD]@HOST[:PORT]/DATABASE\n"},
    };
    for (const auto& f : failures) {
        SCOPED_TRACE(f.args.join(' ').toStdString());
        run = qn470(f.args, location);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.err.toStdString(), f.message.toStdString());
        EXPECT_TRUE(run.out.isEmpty());
    }
    EXPECT_FALSE(QFile::exists(dir.filePath("none.pro")));
    run = qn470({"journal", "list", "--csv"}, location);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.err.startsWith("qn470: --csv is not an option of journal list\nusage:"));
}

// One page of a copy of a journal overwritten: no read returns fewer entries as if that were all;
// each fails with the database's text, and check names the damage.
TEST(JournalCommand, ADamagedPageFailsEveryReadAndCheckFindsIt) {
    QTemporaryDir dir;
    const QString intact = dir.filePath(QStringLiteral("intact.sqlite"));
    constexpr int kEntries = 240;
    {
        QString error;
        std::unique_ptr<Journal> journal = Journal::open("sqlite:" + intact, &error);
        ASSERT_TRUE(journal) << error.toStdString();
        for (int i = 1; i <= kEntries; ++i) {
            JournalEntry e;
            e.station = QStringLiteral("station-%1").arg(i, 3, 10, QLatin1Char('0'));
            e.imei = QString::number(356938035643000LL + i);
            e.kind = QStringLiteral("save");
            e.result = QStringLiteral("ok");
            ASSERT_GT(journal->record(e, &error), 0) << error.toStdString();
        }
    }  // the last connection folds the WAL into the file
    const QString damaged = dir.filePath(QStringLiteral("damaged.sqlite"));
    ASSERT_TRUE(QFile::copy(intact, damaged));
    QFile file(damaged);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    const QByteArray bytes = file.readAll();
    const int pageSize = (uchar(bytes[16]) << 8 | uchar(bytes[17])) == 1
                             ? 65536
                             : (uchar(bytes[16]) << 8 | uchar(bytes[17]));
    const qsizetype at = bytes.indexOf("station-120");
    ASSERT_GT(at, pageSize);  // not the first page, which says where everything is
    ASSERT_TRUE(file.seek(at / pageSize * pageSize));
    ASSERT_EQ(file.write(QByteArray(pageSize, '\0')), pageSize);
    file.close();

    const QString location = QStringLiteral("sqlite:") + damaged;
    const struct {
        QStringList args;
        int exitCode;
        const char* err;  // what standard error starts with
    } cases[] = {
        {{"list"}, 2, "qn470: journal "},
        {{"list", "--imei", "356938035643120"}, 2, "qn470: journal "},
        {{"export", "--csv"}, 2, "qn470: journal "},
        {{"show", "120"}, 2, "qn470: journal "},
        {{"check"}, 1, "qn470: the journal is damaged ("},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const CliRun run = qn470(QStringList{"journal", "--journal", location} + c.args);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_TRUE(run.err.startsWith(QString::fromLatin1(c.err))) << run.err.toStdString();
        if (c.exitCode == 2) {
            EXPECT_TRUE(run.err.contains(QStringLiteral("malformed"))) << run.err.toStdString();
            EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
        } else {
            EXPECT_FALSE(run.out.isEmpty());
        }
    }
    const CliRun run = qn470({"journal", "--journal", "sqlite:" + intact, "check"});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, "ok: 240 entries\n");
}

}  // namespace
}  // namespace qn470
