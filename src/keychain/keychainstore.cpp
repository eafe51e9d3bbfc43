#include "keychain/keychainstore.h"

#include <qt6keychain/keychain.h>
#include <QEventLoop>
#include <QTimer>

#include <memory>

namespace {

const QString kService = QStringLiteral("Zelvano");
// Long enough for a store that has to start first, short enough that a window waits only briefly.
constexpr int kAnswerWaitMs = 5000;

struct JobEnd {
    bool finished = false;
    QKeychain::Error error = QKeychain::OtherError;
    QString text;
};

// Starts job and waits for its end. A job that outlives the wait deletes itself when it ends.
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
    QTimer::singleShot(kAnswerWaitMs, &loop, &QEventLoop::quit);
    job->start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    return end;
}

}  // namespace

SecretStore::Reading KeychainStore::read(const QString& key) {
    const JobEnd end = runJob<QKeychain::ReadPasswordJob>(key, [](auto&) {});
    if (end.finished && end.error == QKeychain::NoError)
        return {Answer::Found, end.text};
    if (end.finished && end.error == QKeychain::EntryNotFound)
        return {Answer::Absent, {}};
    return {};
}

bool KeychainStore::write(const QString& key, const QString& secret) {
    const JobEnd end =
        runJob<QKeychain::WritePasswordJob>(key, [&secret](auto& job) { job.setTextData(secret); });
    return end.finished && end.error == QKeychain::NoError;
}

bool KeychainStore::remove(const QString& key) {
    const JobEnd end = runJob<QKeychain::DeletePasswordJob>(key, [](auto&) {});
    return end.finished && (end.error == QKeychain::NoError || end.error == QKeychain::EntryNotFound);
}
