#include "ChildProcess.h"

#include "ProgressReport.h"
#include "StopSignals.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <string_view>
#include <sys/stat.h>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

constexpr std::size_t keptErrorLines = 50;
constexpr std::size_t longestErrorLine = 2000;
// How long a child asked to end may take to write its last words before it is killed.
constexpr auto endingGrace = std::chrono::seconds(2);

class SpawnActions
{
public:
    SpawnActions() { posix_spawn_file_actions_init(&m_actions); }
    ~SpawnActions() { posix_spawn_file_actions_destroy(&m_actions); }
    SpawnActions(const SpawnActions&) = delete;
    SpawnActions& operator=(const SpawnActions&) = delete;

    void openNullAsInput()
    {
        posix_spawn_file_actions_addopen(&m_actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    }
    void redirect(int from, int to) { posix_spawn_file_actions_adddup2(&m_actions, from, to); }
    const posix_spawn_file_actions_t* get() const { return &m_actions; }

private:
    posix_spawn_file_actions_t m_actions;
};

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
        if (m_line.empty())
            return;
        auto& lines = m_result.errorLines;
        if (std::find(lines.begin(), lines.end(), m_line) == lines.end()) {
            if (lines.size() < keptErrorLines)
                lines.push_back(m_line);
            else
                ++m_result.omittedErrorLines;
        }
        m_line.clear();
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
                           StandardOutput standardOutput, ProgressReader progress)
    : m_captureOutput(standardOutput == StandardOutput::Capture), m_progress(std::move(progress))
{
    throwIfStopRequested();
    SpawnActions actions;
    actions.openNullAsInput();
    actions.redirect(m_errorPipe.writeEnd(), STDERR_FILENO);
    if (m_captureOutput)
        actions.redirect(m_outputPipe.writeEnd(), STDOUT_FILENO);
    if (m_progress)
        actions.redirect(m_progressPipe.writeEnd(), ProgressReport::ffmpegDescriptor);

    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    const int error =
        posix_spawn(&m_pid, program.c_str(), actions.get(), nullptr, argv.data(), environ);
    if (error != 0)
        throw std::system_error(error, std::generic_category(), program);
    m_errorPipe.closeWriteEnd();
    m_outputPipe.closeWriteEnd();
    m_progressPipe.closeWriteEnd();
}

ChildProcess::~ChildProcess()
{
    if (!m_reaped)
        end();
}

ChildResult ChildProcess::wait()
{
    ChildResult result;
    ErrorLines errorLines(result);
    const int errorStream = m_errorPipe.readEnd();
    const int progressStream = m_progress ? m_progressPipe.readEnd() : -1;
    std::array<pollfd, 4> streams{{{errorStream, POLLIN, 0},
                                   {m_captureOutput ? m_outputPipe.readEnd() : -1, POLLIN, 0},
                                   {progressStream, POLLIN, 0},
                                   {stopPipe(), POLLIN, 0}}};
    std::array<char, 4096> buffer;
    while (streams[0].fd >= 0 || streams[1].fd >= 0 || streams[2].fd >= 0) {
        if (stopSignal() != 0) {
            end();
            throw StopRequested(stopSignal());
        }
        if (poll(streams.data(), streams.size(), -1) < 0) {
            if (errno == EINTR)
                continue;
            throw std::system_error(errno, std::generic_category(), "poll");
        }
        for (std::size_t i = 0; i < 3; ++i) {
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
            else if (stream.fd == progressStream)
                m_progress(chunk);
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
    m_progressPipe.closeReadEnd();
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
                     StandardOutput standardOutput, ChildProcess::ProgressReader progress)
{
    ChildProcess child(program, arguments, standardOutput, std::move(progress));
    return child.wait();
}
