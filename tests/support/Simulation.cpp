#include "support/Simulation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace support {

namespace {

/// After Ctrl-C, how long the programs have to close before they are killed.
constexpr int graceMs = 3000;

int signalPipe[2] = {-1, -1};
volatile std::sig_atomic_t firstEnding = 0;

void onSignal(int number)
{
    const int saved = errno;
    if (number != SIGCHLD && firstEnding == 0)
        firstEnding = number;
    const char byte = char(number);
    (void)!write(signalPipe[1], &byte, 1);
    errno = saved;
}

bool catchSignals(std::initializer_list<int> numbers)
{
    if (signalPipe[0] < 0 && pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return false;
    struct sigaction action = {};
    action.sa_handler = onSignal;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (const int number : numbers) {
        if (sigaction(number, &action, nullptr) != 0)
            return false;
    }
    return true;
}

/// The processes below this one, found by their parents. A program that starts another detached
/// leaves it to this process, which is their reaper.
std::vector<pid_t> descendants()
{
    std::vector<std::pair<pid_t, pid_t>> parents;
    for (const QString &entry : QDir("/proc").entryList(QDir::Dirs)) {
        bool isProcess = false;
        const pid_t pid = entry.toInt(&isProcess);
        QFile stat("/proc/" + entry + "/stat");
        if (!isProcess || !stat.open(QIODevice::ReadOnly))
            continue;
        // The name in parentheses may hold blanks: the parent follows the state after it.
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1)
            parents.emplace_back(pid, fields[1].toInt());
    }
    std::vector<pid_t> found{getpid()};
    for (std::size_t i = 0; i < found.size(); ++i) {
        for (const auto &[pid, parent] : parents) {
            if (parent == found[i])
                found.push_back(pid);
        }
    }
    found.erase(found.begin());
    return found;
}

void signalDescendants(int number)
{
    for (const pid_t pid : descendants())
        kill(pid, number);
}

/// Gives the exit code of the program and waits for every process below this one, so that
/// nothing uses the simulation's folders after it.
class Simulation
{
public:
    explicit Simulation(pid_t program) : m_program(program)
    {
        QObject::connect(&m_signals, &QSocketNotifier::activated, [this] { handleSignals(); });
        m_kill.setSingleShot(true);
        QObject::connect(&m_kill, &QTimer::timeout, [] { signalDescendants(SIGKILL); });
    }

    int run()
    {
        reap(); // The program may have ended before the notifier was there.
        if (m_running)
            QCoreApplication::exec();
        return m_exitCode;
    }

private:
    void handleSignals()
    {
        char number = 0;
        while (read(signalPipe[0], &number, 1) == 1) {
            if (number != SIGCHLD && !m_interrupted) {
                m_interrupted = true;
                m_exitCode = 128 + number;
                signalDescendants(SIGTERM);
                m_kill.start(graceMs);
            }
        }
        reap();
    }

    void reap()
    {
        int status = 0;
        pid_t pid = 0;
        while ((pid = waitpid(-1, &status, WNOHANG)) > 0) {
            if (pid == m_program && !m_interrupted)
                m_exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        if (pid < 0 && errno == ECHILD) {
            m_running = false;
            QCoreApplication::quit();
        }
    }

    pid_t m_program;
    int m_exitCode = 0;
    bool m_running = true;
    bool m_interrupted = false;
    QSocketNotifier m_signals{signalPipe[0], QSocketNotifier::Read};
    QTimer m_kill;
};

} // namespace

void catchEndingSignals()
{
    if (!catchSignals({SIGINT, SIGTERM, SIGHUP}))
        std::perror("Cannot catch Ctrl-C");
}

int endingSignal()
{
    return firstEnding;
}

int runSimulation(const QString &program, const QStringList &arguments)
{
    // Only now: a child that the set-up runs, such as a copying tool, is no business of ours.
    if (prctl(PR_SET_CHILD_SUBREAPER, 1) != 0
        || !catchSignals({SIGINT, SIGTERM, SIGHUP, SIGCHLD})) {
        std::perror("Cannot watch the simulated programs");
        return EXIT_FAILURE;
    }
    if (firstEnding != 0)
        return 128 + firstEnding;
    std::vector<QByteArray> words{QFile::encodeName(program)};
    for (const QString &argument : arguments)
        words.push_back(argument.toLocal8Bit());
    std::vector<char *> argv;
    argv.reserve(words.size() + 1);
    for (QByteArray &word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    pid_t pid = 0;
    if (const int failure = posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ)) {
        std::fprintf(stderr, "Cannot start %s: %s\n", argv[0], std::strerror(failure));
        return EXIT_FAILURE;
    }
    return Simulation(pid).run();
}

} // namespace support
