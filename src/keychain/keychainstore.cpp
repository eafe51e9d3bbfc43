#include "keychain/keychainstore.h"

#include "keychain/secretlabel.h"

#include <qt6keychain/keychain.h>
#include <QEventLoop>

#include <memory>

namespace {

const QString kService = QStringLiteral("Zelvano");

struct JobEnd {
    bool finished = false;
    QKeychain::Error error = QKeychain::OtherError;
    QString text;
};

// Starts job and waits for its end, however long the store takes: it may be starting, or asking the
// user to unlock or create a keyring. The store's own errors (no service on the bus, a prompt the user
// dismissed) end the job. The job deletes itself when it ends.
template <typename Job, typename Prepare>
JobEnd runJob(const QString& key, Prepare prepare) {
    auto* job = new Job(kService);
    job->setAutoDelete(true);
    job->setKey(key);
    prepare(*job);
    JobEnd end;
    QEventLoop loop;
    QObject::connect(job, &QKeychain::Job::finished, &loop, [&end, &loop](QKeychain::Job* done) {
        end.finished = true;
        end.error = done->error();
        if (auto* reading = qobject_cast<QKeychain::ReadPasswordJob*>(done))
            end.text = reading->textData();
        loop.quit();
    });
    job->start();
    if (!end.finished)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    return end;
}

}  // namespace

SecretStore::Reading KeychainStore::read(const QString& key) {
    const JobEnd end = runJob<QKeychain::ReadPasswordJob>(key, [](auto&) {});
    if (end.error == QKeychain::NoError)
        return {Answer::Found, end.text};
    if (end.error == QKeychain::EntryNotFound)
        return {Answer::Absent, {}};
    return {};
}

bool KeychainStore::write(const QString& key, const QString& secret, const QString& label) {
    const JobEnd end =
        runJob<QKeychain::WritePasswordJob>(key, [&secret](auto& job) { job.setTextData(secret); });
    if (end.error != QKeychain::NoError)
        return false;
    labelSecretItems(kService, key, label);
    return true;
}

bool KeychainStore::remove(const QString& key) {
    const JobEnd end = runJob<QKeychain::DeletePasswordJob>(key, [](auto&) {});
    return end.error == QKeychain::NoError || end.error == QKeychain::EntryNotFound;
}
