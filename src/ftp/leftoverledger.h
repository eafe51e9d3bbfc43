#pragma once

#include <QList>
#include <QString>

#include <functional>

// What an upload put on a server under a name of its own and has not yet settled: a temporary file
// that did not get its real name, and an old file moved aside while its replacement takes its name.
// The ledger outlives the run in a small file, so that the next run into the same folder deletes the
// temporaries by name (a server's LIST may not show them) and puts a file moved aside back, or deletes
// it once its replacement is in place.
struct Leftover {
    QString server;         // "user@host:port"
    QString folder;         // the remote folder as the run entered it from the login folder
    QString name;           // the name in that folder
    QString original;       // a file moved aside: the name it is to get back; empty for a temporary
    bool replaced = false;  // a file moved aside whose replacement has taken the original name
    qint64 owner = 0;       // the process that stored it; add() fills it in

    bool movedAside() const { return !original.isEmpty(); }
};

// What must survive the run is in the file before the server is asked to do it: a new name, and a
// replacement that took its name. A settled name is written with the next change, or when the ledger
// goes: a run that ends before only makes the next one ask the server to delete a name that is gone.
class LeftoverLedger {
public:
    // An empty path keeps the ledger in memory only.
    explicit LeftoverLedger(QString path = {});
    ~LeftoverLedger();
    LeftoverLedger(const LeftoverLedger&) = delete;
    LeftoverLedger& operator=(const LeftoverLedger&) = delete;

    void add(const Leftover& leftover);
    void markReplaced(const Leftover& leftover);
    void settle(const Leftover& leftover);
    // The leftovers in folder of server that are not another running upload's, still in its hands.
    QList<Leftover> in(const QString& server, const QString& folder) const;

private:
    using Change = std::function<void(QList<Leftover>&)>;
    void update(const Change& change);
    QList<Leftover> read() const;
    void write(const QList<Leftover>& leftovers);

    QString m_path;
    QList<Leftover> m_memory;   // the whole ledger when there is no file
    QList<Leftover> m_settled;  // not yet taken out of the file
};
