#include "ChildProcess.h"

#include "FfmpegMessages.h"
#include "StopSignals.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <string_view>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

constexpr std::size_t keptErrorLines = 50;
// The status of a child that could not run its program, as a shell gives it.
constexpr int programMissing = 127;
// The status of a child ended because it was no use any more.
constexpr int failedStatus = 1;
// How often a running child's purpose is checked.
constexpr int checkEveryMs = 250;
constexpr std::size_t longestErrorLine = 2000;
// How long a child asked to end may take to write its last words before it is killed.
constexpr auto endingGrace = std::chrono::seconds(2);

// Splits the child's error stream into lines and keeps each distinct one once.
class ErrorLines
{
public:
    explicit ErrorLines(ChildResult& result) : m_result(result) {}

    void add(std::string_view chunk)
    {
        for (const char c : chunk) {
            if (c == '\n' || c == '\r')
                finishLine();
            else if (m_line.size() < longestErrorLine)
                m_line += c;
        }
    }

    void finishLine()
    {
        const std::optional<std::string> shown = withoutNoise(std::move(m_line));
        m_line.clear();
        if (!shown || shown->empty())
            return;
        auto& lines = m_result.errorLines;
        if (std::find(lines.begin(), lines.end(), *shown) == lines.end()) {
            if (lines.size() < keptErrorLines)
                lines.push_back(*shown);
            else
                ++m_result.omittedErrorLines;
        }
    }

private:
    ChildResult& m_result;
    std::string m_line;
};

int exitStatus(int waitStatus)
{
    if (WIFSIGNALED(waitStatus))
        return 128 + WTERMSIG(waitStatus);
    return WEXITSTATUS(waitStatus);
}

} // namespace

std::string findOnPath(const std::string& program)
{
    const char* path = std::getenv("PATH");
    std::string_view folders = path ? path : "";
    while (true) {
        const auto colon = folders.find(':');
        std::string folder(folders.substr(0, colon));
        // An empty entry of the PATH stands for the current folder.
        const std::string candidate = (folder.empty() ? "." : folder) + "/" + program;
        struct stat info;
        if (stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
            access(candidate.c_str(), X_OK) == 0)
            return candidate;
        if (colon == std::string_view::npos)
            return {};
        folders.remove_prefix(colon + 1);
    }
}

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                           StandardOutput standardOutput, const std::vector<int>& passedFiles)
    : m_captureOutput(standardOutput == StandardOutput::Capture)
{
    throwIfStopRequested();
    // Everything the child needs is made before the fork: between fork and exec the
    // child may only make calls that are safe after a fork.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const int nullInput = open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (nullInput < 0)
        throw std::system_error(errno, std::generic_category(), "/dev/null");
    Pipe startFailure;
    const pid_t parent = getpid();

    m_pid = fork();
    if (m_pid == 0) {
        // The child dies with av, even when av is killed without a chance to end it; a
        // parent gone before the request took effect is caught by asking again.
        if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != parent)
            _exit(programMissing);
        bool ready = dup2(nullInput, STDIN_FILENO) >= 0 &&
                     dup2(m_errorPipe.writeEnd(), STDERR_FILENO) >= 0 &&
                     (!m_captureOutput || dup2(m_outputPipe.writeEnd(), STDOUT_FILENO) >= 0);
        for (const int file : passedFiles)
            ready = ready && fcntl(file, F_SETFD, 0) == 0;
        if (ready)
            execve(program.c_str(), argv.data(), environ);
        const int error = errno;
        [[maybe_unused]] const ssize_t ignored =
            write(startFailure.writeEnd(), &error, sizeof error);
        _exit(programMissing);
    }
    const int forkError = errno;
    close(nullInput);
    if (m_pid < 0)
        throw std::system_error(forkError, std::generic_category(), program);
    m_errorPipe.closeWriteEnd();
    m_outputPipe.closeWriteEnd();

    // The start-failure pipe is closed by a successful exec and carries errno otherwise.
    startFailure.closeWriteEnd();
    int error = 0;
    ssize_t count;
    while ((count = read(startFailure.readEnd(), &error, sizeof error)) < 0 && errno == EINTR) {
    }
    if (count > 0) {
        int waitStatus = 0;
        while (waitpid(m_pid, &waitStatus, 0) < 0 && errno == EINTR) {
        }
        m_reaped = true;
        throw std::system_error(error, std::generic_category(), program);
    }
}

ChildProcess::~ChildProcess()
{
    if (!m_reaped)
        end();
}

ChildResult ChildProcess::wait(const KeepGoing& keepGoing)
{
    ChildResult result;
    ErrorLines errorLines(result);
    const int errorStream = m_errorPipe.readEnd();
    std::array<pollfd, 3> streams{{{errorStream, POLLIN, 0},
                                   {m_captureOutput ? m_outputPipe.readEnd() : -1, POLLIN, 0},
                                   {stopPipe(), POLLIN, 0}}};
    std::array<char, 4096> buffer;
    while (streams[0].fd >= 0 || streams[1].fd >= 0) {
        if (stopSignal() != 0) {
            end();
            throw StopRequested(stopSignal());
        }
        if (keepGoing && !keepGoing()) {
            end();
            errorLines.finishLine();
            result.abandoned = true;
            result.status = failedStatus;
            return result;
        }
        const int ready = poll(streams.data(), streams.size(), keepGoing ? checkEveryMs : -1);
        if (ready < 0) {
            if (errno == EINTR)
                continue;
            throw std::system_error(errno, std::generic_category(), "poll");
        }
        for (std::size_t i = 0; i < 2; ++i) {
            pollfd& stream = streams[i];
            if (stream.fd < 0 || stream.revents == 0)
                continue;
            const ssize_t count = read(stream.fd, buffer.data(), buffer.size());
            if (count < 0 && errno == EINTR)
                continue;
            if (count <= 0) {
                stream.fd = -1;
                continue;
            }
            const std::string_view chunk(buffer.data(), static_cast<std::size_t>(count));
            if (stream.fd == errorStream)
                errorLines.add(chunk);
            else
                result.output += chunk;
        }
    }
    errorLines.finishLine();

    int waitStatus = 0;
    while (waitpid(m_pid, &waitStatus, 0) < 0) {
        if (errno != EINTR)
            throw std::system_error(errno, std::generic_category(), "waitpid");
        if (stopSignal() != 0) {
            end();
            throw StopRequested(stopSignal());
        }
    }
    m_reaped = true;
    result.status = exitStatus(waitStatus);
    return result;
}

void ChildProcess::end()
{
    // A child blocked on a full pipe gets an error instead of waiting for a reader.
    m_errorPipe.closeReadEnd();
    m_outputPipe.closeReadEnd();
    kill(m_pid, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + endingGrace;
    int waitStatus = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        const pid_t ended = waitpid(m_pid, &waitStatus, WNOHANG);
        if (ended == m_pid || (ended < 0 && errno != EINTR)) {
            m_reaped = true;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(m_pid, SIGKILL);
    while (waitpid(m_pid, &waitStatus, 0) < 0 && errno == EINTR) {
    }
    m_reaped = true;
}

ChildResult runChild(const std::string& program, const std::vector<std::string>& arguments,
                     StandardOutput standardOutput, const std::vector<int>& passedFiles,
                     const KeepGoing& keepGoing)
{
    ChildProcess child(program, arguments, standardOutput, passedFiles);
    return child.wait(keepGoing);
}
