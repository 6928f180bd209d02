/*
 * Runs an outside program while the calling thread waits, and reports one of three outcomes: not
 * started, started without a normal exit (exitCode stays -1), or finished with its code.
 */
#include "platform/ui/CommandRunner.h"

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

namespace vistrel {

namespace {

// A desktop tool that has not answered by then is not going to.
constexpr int kTimeoutMs = 10000;

} // namespace

bool CommandRunner::isAvailable(const std::string& program) const
{
    return !QStandardPaths::findExecutable(QString::fromStdString(program)).isEmpty();
}

CommandRunner::Result CommandRunner::run(const std::string& program,
                                         const std::vector<std::string>& arguments)
{
    QStringList args;
    for (const std::string& a : arguments)
        args << QString::fromStdString(a);

    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    // A program that reads its input meets end of file at once instead of waiting.
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(QString::fromStdString(program), args);
    Result result;
    if (!process.waitForStarted(kTimeoutMs))
        return result;
    result.started = true;
    if (!process.waitForFinished(kTimeoutMs)) {
        // The short second wait lets the killed process be collected before QProcess is destroyed.
        process.kill();
        process.waitForFinished(1000);
        return result;
    }
    if (process.exitStatus() == QProcess::NormalExit)
        result.exitCode = process.exitCode();
    result.output = process.readAllStandardOutput().toStdString();
    return result;
}

} // namespace vistrel
