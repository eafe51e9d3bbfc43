#include "jobs/convjob.h"

#include "jobs/batchwalker.h"
#include "jobs/conversionstep.h"
#include "jobs/freeimagelibrary.h"
#include "jobs/logtime.h"

#include <QDateTime>
#include <QLocale>

namespace {
QString now() {
    return logTimeAndDate(QDateTime::currentDateTime(), QLocale());
}
}  // namespace

ConvJob::ConvJob(ConvJobHost& host, Setup setup) : m_host(host), m_setup(std::move(setup)) {}

ConvJobResult ConvJob::run() {
    ConvJobResult result;
    if (!m_log.open(m_setup.logPath))
        return result;
    m_log.setEcho(m_setup.echo);
    try {
        runLogged(result);
        result.completed = result.completed && m_log.close();
    } catch (const WorkLogFailure&) {
        result.completed = false;
    }
    result.filesProcessed = m_status.files;
    return result;
}

void ConvJob::runLogged(ConvJobResult& result) {
    writeLineOrAbort(m_log, QStringLiteral("Image converter started at ") + now());
    writeLineOrAbort(m_log, QStringLiteral("Preparing to convert..."));
    const std::optional<ConvParams> params = convParamsFrom(m_host.loadParams(), QLocale());
    if (!params)
        return;
    writeLineOrAbort(m_log, QStringLiteral("Params loaded"));

    auto library = FreeImageLibrary::bind(m_setup.libraryCandidates.isEmpty()
                                              ? FreeImageLibrary::defaultCandidates(params->ProgramFolder)
                                              : m_setup.libraryCandidates);
    result.libraryBound = library != nullptr;
    if (library)
        writeLineOrAbort(m_log, QStringLiteral("Graphical library loaded"));
    if (!m_host.cancelRequested())
        convertAll(*params, library ? &library->api() : nullptr, result);
    library.reset();

    writeLineOrAbort(m_log, QStringLiteral("Graphical library closed"));
    writeLineOrAbort(m_log, QStringLiteral("Image converter stopped at ") + now());
    writeLineOrAbort(m_log, QStringLiteral("Total images converted : ") + QString::number(m_status.files));
    result.completed = true;
}

void ConvJob::convertAll(const ConvParams& params, const FreeImageApi* api, ConvJobResult& result) {
    m_host.showStatus(m_status);
    ConversionStep step(api, params, m_log);
    if (params.SingleTiff)
        step.openTarget();
    BatchWalker walker(
        m_host, m_log, m_status,
        {params.RootPath, params.Extensions, params.IncludeSubfolders, BatchWalker::PathStyle::Conversion});
    walker.walk(params.RootPath, [&](const ConvItemData& record) {
        if (!step.convertFile(record))
            ++result.filesFailed;
    });
    step.closeTarget();
}
