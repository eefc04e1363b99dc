#include "ChildProcess.h"

#include <array>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <string_view>
#include <sys/stat.h>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>

extern char** environ;

namespace {

class Pipe
{
public:
    Pipe()
    {
        if (pipe2(m_ends.data(), O_CLOEXEC) != 0)
            throw std::system_error(errno, std::generic_category(), "pipe");
    }
    ~Pipe()
    {
        closeReadEnd();
        closeWriteEnd();
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;

    int readEnd() const { return m_ends[0]; }
    int writeEnd() const { return m_ends[1]; }
    void closeReadEnd() { closeEnd(m_ends[0]); }
    void closeWriteEnd() { closeEnd(m_ends[1]); }

private:
    static void closeEnd(int& end)
    {
        if (end >= 0)
            close(end);
        end = -1;
    }

    std::array<int, 2> m_ends{-1, -1};
};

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

void writeAll(int file, const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t written = write(file, data, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        data += written;
        size -= static_cast<std::size_t>(written);
    }
}

// Reads the child's error stream (forwarding it to ours and keeping its first line) and,
// when captured, its standard output, until both are closed.
void collect(int errorStream, int outputStream, ChildResult& result)
{
    std::array<pollfd, 2> streams{{{errorStream, POLLIN, 0}, {outputStream, POLLIN, 0}}};
    bool firstLineComplete = false;
    std::array<char, 4096> buffer;
    while (streams[0].fd >= 0 || streams[1].fd >= 0) {
        if (poll(streams.data(), streams.size(), -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        for (auto& stream : streams) {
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
            if (stream.fd == outputStream) {
                result.output += chunk;
                continue;
            }
            writeAll(STDERR_FILENO, chunk.data(), chunk.size());
            for (const char c : chunk) {
                if (firstLineComplete)
                    break;
                if (c == '\n' || c == '\r')
                    firstLineComplete = !result.firstErrorLine.empty();
                else
                    result.firstErrorLine += c;
            }
        }
    }
}

int waitForExit(pid_t child)
{
    int waitStatus = 0;
    while (waitpid(child, &waitStatus, 0) < 0) {
        if (errno != EINTR)
            throw std::system_error(errno, std::generic_category(), "waitpid");
    }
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

ChildResult runChild(const std::string& program, const std::vector<std::string>& arguments,
                     StandardOutput standardOutput)
{
    Pipe errorPipe;
    Pipe outputPipe;
    SpawnActions actions;
    actions.openNullAsInput();
    actions.redirect(errorPipe.writeEnd(), STDERR_FILENO);
    if (standardOutput == StandardOutput::Capture)
        actions.redirect(outputPipe.writeEnd(), STDOUT_FILENO);

    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    pid_t child = 0;
    const int error =
        posix_spawn(&child, program.c_str(), actions.get(), nullptr, argv.data(), environ);
    if (error != 0)
        throw std::system_error(error, std::generic_category(), program);
    errorPipe.closeWriteEnd();
    outputPipe.closeWriteEnd();

    ChildResult result;
    collect(errorPipe.readEnd(),
            standardOutput == StandardOutput::Capture ? outputPipe.readEnd() : -1, result);
    result.status = waitForExit(child);
    return result;
}
