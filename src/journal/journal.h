// SPDX-License-Identifier: Apache-2.0
#pragma once

// The journal: one entry per load, save, provisioning or restore of a tracker, kept so that what
// a tracker held before anyone wrote to it can always be found and written back.
//
//   QString error;
//   std::unique_ptr<Journal> journal = Journal::open(Journal::defaultLocation(), &error);
//   if (!journal) { report(error); }                     // nothing may be sent to a tracker then
//   JournalEntry entry = ...;                            // before/after are stored profile bytes
//   const qint64 id = journal->record(entry, &error);    // -1 with error
//
// Locations: "sqlite:PATH" (a file; WAL mode so the window and several qn470 processes write at
// once; a file deleted or replaced under a running program fails every later call) or
// "postgresql://USER[:PASSWORD]@HOST[:PORT]/DB" ("postgres://" too; a unix socket folder as
// "?host=/run/postgresql"), where several stations of one fleet share one journal. The schema is
// created on first use and carries a version number; a journal written by a newer program is
// refused. Every message names the location (without its password) and the database's own text. A
// read returns every row or fails: an error after the last row read is an error, never a shorter
// list. A dropped PostgreSQL connection is reopened by the next call. A call waits at most about a
// second for a lock another connection holds (see journal.cpp). One Journal is used from the thread
// that opened it; open one per thread or process.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

namespace qn470 {

struct JournalEntry {
    qint64 id = 0;    // given by record()
    QDateTime time;   // UTC, to the millisecond; record() takes now when invalid
    QString station;  // host name
    QString port;
    QString imei;           // B2
    QString deviceId;       // O5
    QString firmware;       // firmware version the tracker reported
    QString kind;           // "load", "save", "provision", "restore"
    QString result;         // "ok", "differs C1 C2", "failed REASON"
    QString profileName;    // file name of the profile written; empty for a load
    QString profileSha256;  // lower-case hex of the profile file's bytes; empty without one
    QByteArray before;      // the stored profile of what the tracker held before; may be empty
    QByteArray after;       // the stored profile of what it held after; may be empty
    QStringList codesWritten;
};

// What the database's own check found; no problems: intact.
struct JournalCheck {
    QStringList problems;
    qint64 entries = 0;  // entries read, when intact
};

struct JournalFilter {
    QString imei;  // empty: every tracker
    std::optional<QDateTime> since;
};

class Journal {
public:
    virtual ~Journal() = default;

    // "sqlite:" + the journal file in the user's data folder (~/.local/share/qn470-config, the
    // same for the window and qn470); creates the folder.
    static QString defaultLocation();
    // Opens (and creates, with its schema) the journal at location; nullptr and a message naming
    // the location and the cause when that fails.
    static std::unique_ptr<Journal> open(const QString& location, QString* error);
    // The location as every message shows it: a password in it is "***", whatever else is wrong
    // with the location.
    static QString shownLocation(const QString& location);

    // Stores the entry; its id, or -1 and a message.
    virtual qint64 record(const JournalEntry& entry, QString* error) = 0;
    // Replaces every field of entry `id` (a run that began with what the tracker held and ends
    // now); false and a message when it cannot, or there is no such entry.
    virtual bool update(qint64 id, const JournalEntry& entry, QString* error) = 0;
    // Entries in id order, without before/after; since compares to the millisecond.
    virtual std::vector<JournalEntry> list(const JournalFilter& filter, QString* error) = 0;
    // One entry with before/after (an empty state is read back empty); nullopt with an empty
    // error when there is none.
    virtual std::optional<JournalEntry> entry(qint64 id, QString* error) = 0;
    // What a restore of this tracker writes back: its newest entry (highest id) that wrote to it
    // (a save or a provisioning, never a load or a restore, so a second restore does not undo
    // the first) and kept its before state; with before/after. nullopt with an empty error when
    // there is none.
    virtual std::optional<JournalEntry> latestFor(const QString& imei, QString* error) = 0;
    // "id,time,station,port,imei,device_id,firmware,kind,result,profile,profile_sha256,codes"
    // and one line per entry (UTF-8, no states), each field written by csv/csv_text.h.
    virtual QByteArray exportCsv(QString* error) = 0;
    // SQLite's integrity check; on PostgreSQL, which has no such check a journal's user may run,
    // every entry with its states read to the end and counted against count(*). nullopt with
    // an error when the check cannot run (the connection).
    virtual std::optional<JournalCheck> check(QString* error) = 0;
};

}  // namespace qn470
