// orvata batch [--jobs N]: TAXSIM 35 rows on standard input, one line of
// Form 1040 figures per row on standard output, in the rows' order, a row
// that gives none reported on standard error and passed over. The rows
// stream through: what is held at any time does not grow with the input.
// With --jobs N the rows are dealt in turn to N worker processes and their
// answers are taken back in the same turn. (A calculation keeps all it
// needs in its own return, so workers could be threads; the driver deals
// rows to processes over pipes as it was built.)
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "shell/cli.h"
#include "shell/taxsim.h"

namespace {

constexpr int MostJobs = 64;
constexpr size_t MostLine = 1 << 20;     // a row longer than this is refused
constexpr size_t Chunk = 1 << 16;        // bytes read or written at a time
constexpr size_t RowsInFlight = 256;     // per worker: sent and not yet answered

// Lines of a file descriptor: each without its "\n" (and "\r"), the last
// one even without a "\n". A line over MostLine is given as overlong (its
// text not kept) once its end is found.
class LineReader {
  public:
    explicit LineReader(int fd) : fd_(fd) {}
    // The next whole line in hand; false when more must be read first (or
    // the input has ended: see ended()).
    bool next(std::string_view &line, bool &overlong) {
        if (start_ > 0 && start_ >= buffer_.size() / 2) {
            buffer_.erase(0, start_);
            start_ = 0;
        }
        size_t end = buffer_.find('\n', start_);
        if (end == std::string::npos) {
            if (buffer_.size() - start_ > MostLine) {
                skipping_ = true;
                buffer_.clear();
                start_ = 0;
            }
            if (!ended_ || (buffer_.size() == start_ && !skipping_)) return false;
            end = buffer_.size();
        }
        overlong = skipping_;
        skipping_ = false;
        line = std::string_view(buffer_).substr(start_, end - start_);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (overlong) line = {};
        start_ = end < buffer_.size() ? end + 1 : end;
        return true;
    }
    // Reads what is there (blocking unless the descriptor is not); false
    // at the end of the input or on an error.
    bool fill() {
        char chunk[Chunk];
        ssize_t n;
        do n = read(fd_, chunk, sizeof chunk);
        while (n < 0 && errno == EINTR);
        if (n < 0 && errno == EAGAIN) return true;
        if (n <= 0) {
            error_ = n < 0 ? errno : 0;
            ended_ = true;
            return false;
        }
        buffer_.append(chunk, static_cast<size_t>(n));
        return true;
    }
    bool ended() const { return ended_; }
    int error() const { return error_; }

  private:
    int fd_;
    std::string buffer_;
    size_t start_ = 0;
    bool ended_ = false, skipping_ = false;
    int error_ = 0;
};

bool blankLine(std::string_view line) { return line.find_first_not_of(" \t,") == std::string_view::npos; }

// What became of one row: its line of figures, or why it gave none.
struct Answer {
    bool ok;
    std::string text;  // the figures line, or the reason
    std::string id;
};

Answer overlongRow() { return {false, "longer than " + std::to_string(MostLine) + " characters", {}}; }

Answer answerRow(TaxsimCalculator &calc, const TaxsimLayout &layout, std::string_view line, bool overlong) {
    if (overlong) return overlongRow();
    Answer a{false, {}, {}};
    std::string error;
    a.ok = taxsimLine(calc, layout, line, a.text, a.id, error);
    if (!a.ok) a.text = error;
    return a;
}

// The report of a row that gave no figures.
void reportRow(long lineNumber, const Answer &a) {
    if (a.id.empty())
        fprintf(stderr, "orvata: line %ld: %s\n", lineNumber, a.text.c_str());
    else
        fprintf(stderr, "orvata: taxsimid %s (line %ld): %s\n", a.id.c_str(), lineNumber, a.text.c_str());
}

// Standard output, written in large pieces.
struct Output {
    std::string pending;
    bool failed = false;
    void add(const std::string &text) {
        pending += text;
        if (pending.size() >= Chunk) flush();
    }
    void flush() {
        if (!pending.empty() && !failed && fwrite(pending.data(), 1, pending.size(), stdout) != pending.size())
            failed = true;
        pending.clear();
        if (fflush(stdout) != 0) failed = true;
    }
};

// ------------------------------------------------------------ one process

// The next line, reading as long as none is whole; false at the end.
bool readLine(LineReader &in, std::string_view &line, bool &overlong) {
    for (;;) {
        if (in.next(line, overlong)) return true;
        if (in.ended()) return false;
        in.fill();
    }
}

bool batchHere(LineReader &in, long &lineNumber, const TaxsimLayout &layout, Output &out) {
    TaxsimCalculator calc;
    bool allGood = true;
    std::string_view line;
    bool overlong = false;
    while (readLine(in, line, overlong)) {
        lineNumber++;
        if (!overlong && blankLine(line)) continue;
        Answer a = answerRow(calc, layout, line, overlong);
        if (a.ok) {
            out.add(a.text);
        } else {
            out.flush();
            reportRow(lineNumber, a);
            allGood = false;
        }
    }
    return allGood;
}

// ------------------------------------------------------------ worker processes

// A worker reads rows, one a line, and answers each with one line:
// "O" and the figures, or "E", the length of the taxsimid, ":", the
// taxsimid and the reason.
[[noreturn]] void workerMain(int rows, int answers, const TaxsimLayout &layout) {
    signal(SIGPIPE, SIG_DFL);
    TaxsimCalculator calc;
    LineReader in(rows);
    std::string reply;
    auto send = [&]() {
        size_t done = 0;
        while (done < reply.size()) {
            ssize_t n = write(answers, reply.data() + done, reply.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) _exit(1);
            done += static_cast<size_t>(n);
        }
        reply.clear();
    };
    std::string_view line;
    bool overlong = false;
    for (;;) {
        while (in.next(line, overlong)) {
            Answer a = answerRow(calc, layout, line, overlong);
            if (a.ok) {
                reply += 'O';
                reply += a.text;
            } else {
                reply += 'E';
                reply += std::to_string(a.id.size());
                reply += ':';
                reply += a.id;
                reply += a.text;
                reply += '\n';
            }
        }
        send();  // everything read so far is answered before waiting for more
        if (in.ended()) break;
        in.fill();
    }
    send();
    _exit(0);
}

struct Worker {
    pid_t pid = -1;
    int rows = -1, answers = -1;  // the parent's ends
    std::string toSend;           // rows not yet written to it
    std::string received;         // answers not yet a whole line
    std::deque<std::string> ready;  // whole answers, in order
    size_t outstanding = 0;       // rows sent and not answered
};

bool startWorkers(std::vector<Worker> &workers, const TaxsimLayout &layout) {
    fflush(stdout);
    fflush(stderr);
    for (size_t w = 0; w < workers.size(); w++) {
        int rows[2], answers[2];
        if (pipe(rows) != 0) return false;
        if (pipe(answers) != 0) {
            close(rows[0]);
            close(rows[1]);
            return false;
        }
        pid_t pid = fork();
        if (pid < 0) return false;
        if (pid == 0) {
            // Only its own pipes: the others' ends would keep them from ending.
            for (size_t k = 0; k < w; k++) {
                close(workers[k].rows);
                close(workers[k].answers);
            }
            close(rows[1]);
            close(answers[0]);
            close(STDIN_FILENO);
            workerMain(rows[0], answers[1], layout);
        }
        close(rows[0]);
        close(answers[1]);
        workers[w].pid = pid;
        workers[w].rows = rows[1];
        workers[w].answers = answers[0];
        fcntl(rows[1], F_SETFL, fcntl(rows[1], F_GETFL) | O_NONBLOCK);
        fcntl(answers[0], F_SETFL, fcntl(answers[0], F_GETFL) | O_NONBLOCK);
    }
    return true;
}

void stopWorkers(std::vector<Worker> &workers) {
    for (Worker &w : workers) {
        if (w.rows >= 0) close(w.rows);
        if (w.answers >= 0) close(w.answers);
        w.rows = w.answers = -1;
    }
    for (Worker &w : workers)
        if (w.pid > 0) {
            int status;
            while (waitpid(w.pid, &status, 0) < 0 && errno == EINTR) {
            }
            w.pid = -1;
        }
}

// The rows dealt in turn to the workers; their answers written in the same
// turn. False when a row gave no figures or a worker failed.
bool batchInWorkers(LineReader &in, long &lineNumber, const TaxsimLayout &layout, Output &out, int jobs) {
    std::vector<Worker> workers(static_cast<size_t>(jobs));
    signal(SIGPIPE, SIG_IGN);  // a worker that is gone is seen as a failed write
    if (!startWorkers(workers, layout)) {
        cliError(CliFailed, "cannot start the worker processes: %s", strerror(errno));
        for (Worker &w : workers)
            if (w.pid > 0) kill(w.pid, SIGTERM);
        stopWorkers(workers);
        return false;
    }

    bool allGood = true, broken = false;
    // Every row dealt and not yet written: its line and the worker that
    // answers it (-1: refused here, too long to send).
    struct Dealt {
        long line;
        int worker;
    };
    std::deque<Dealt> pending;
    size_t dealt = 0, written = 0, sent = 0;
    const size_t n = workers.size();
    bool inputDone = false;

    while (!broken) {
        // Deal the rows in hand while the window has room.
        while (!inputDone && dealt - written < RowsInFlight * n) {
            std::string_view line;
            bool overlong = false;
            if (!in.next(line, overlong)) {
                if (in.ended()) inputDone = true;
                break;
            }
            lineNumber++;
            if (!overlong && blankLine(line)) continue;
            dealt++;
            if (overlong) {
                pending.push_back({lineNumber, -1});
                continue;
            }
            int k = static_cast<int>(sent++ % n);
            Worker &w = workers[static_cast<size_t>(k)];
            w.toSend.append(line.data(), line.size());
            w.toSend += '\n';
            w.outstanding++;
            pending.push_back({lineNumber, k});
        }
        if (inputDone)
            for (Worker &w : workers)
                if (w.toSend.empty() && w.rows >= 0) {
                    close(w.rows);
                    w.rows = -1;
                }

        // Write the answers that are next in turn.
        while (!pending.empty()) {
            Dealt d = pending.front();
            if (d.worker < 0) {
                out.flush();
                reportRow(d.line, overlongRow());
                allGood = false;
            } else {
                Worker &w = workers[static_cast<size_t>(d.worker)];
                if (w.ready.empty()) break;
                std::string a = std::move(w.ready.front());
                w.ready.pop_front();
                if (a[0] == 'O') {
                    out.add(a.substr(1) + "\n");
                } else {
                    size_t colon = a.find(':');
                    size_t idLength = strtoul(a.c_str() + 1, nullptr, 10);
                    Answer e{false, a.substr(colon + 1 + idLength), a.substr(colon + 1, idLength)};
                    out.flush();
                    reportRow(d.line, e);
                    allGood = false;
                }
            }
            pending.pop_front();
            written++;
        }
        if (inputDone && written == dealt) break;

        // Wait for input, room in a worker's pipe or an answer.
        std::vector<pollfd> fds;
        std::vector<int> whose;  // -1 standard input, else worker * 2 (+1 for answers)
        if (!inputDone && dealt - written < RowsInFlight * n) {
            fds.push_back({STDIN_FILENO, POLLIN, 0});
            whose.push_back(-1);
        }
        for (size_t k = 0; k < n; k++) {
            Worker &w = workers[k];
            if (!w.toSend.empty() && w.rows >= 0) {
                fds.push_back({w.rows, POLLOUT, 0});
                whose.push_back(static_cast<int>(k * 2));
            }
            if (w.outstanding > 0 && w.answers >= 0) {
                fds.push_back({w.answers, POLLIN, 0});
                whose.push_back(static_cast<int>(k * 2 + 1));
            }
        }
        if (fds.empty()) break;
        if (poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) continue;
            broken = true;
            break;
        }
        for (size_t i = 0; i < fds.size() && !broken; i++) {
            if (!fds[i].revents) continue;
            if (whose[i] < 0) {
                if (!in.fill() && in.error()) {
                    cliError(CliFailed, "standard input: %s", strerror(in.error()));
                    inputDone = true;
                    allGood = false;
                }
                continue;
            }
            Worker &w = workers[static_cast<size_t>(whose[i] / 2)];
            if (whose[i] % 2 == 0) {
                ssize_t m = write(w.rows, w.toSend.data(), std::min(w.toSend.size(), Chunk));
                if (m > 0)
                    w.toSend.erase(0, static_cast<size_t>(m));
                else if (m < 0 && errno != EAGAIN && errno != EINTR)
                    broken = true;
                if (inputDone && w.toSend.empty() && w.rows >= 0) {
                    close(w.rows);
                    w.rows = -1;
                }
            } else {
                char chunk[Chunk];
                ssize_t m = read(w.answers, chunk, sizeof chunk);
                if (m > 0) {
                    w.received.append(chunk, static_cast<size_t>(m));
                    size_t end;
                    while ((end = w.received.find('\n')) != std::string::npos) {
                        w.ready.push_back(w.received.substr(0, end));
                        w.received.erase(0, end + 1);
                        w.outstanding--;
                    }
                } else if (m == 0 || (errno != EAGAIN && errno != EINTR)) {
                    broken = true;  // a worker ended with rows unanswered
                }
            }
        }
    }

    if (broken) {
        out.flush();
        cliError(CliFailed, "a worker process stopped; the rows from line %ld on are not calculated",
                 pending.empty() ? lineNumber : pending.front().line);
        for (Worker &w : workers)
            if (w.pid > 0) kill(w.pid, SIGTERM);
        allGood = false;
    }
    stopWorkers(workers);
    signal(SIGPIPE, SIG_DFL);
    return allGood;
}

}  // namespace

int cliBatch(int argc, char **argv) {
    const CliCommand *self = nullptr;
    for (const CliCommand &c : CliCommands)
        if (strcmp(c.name, "batch") == 0) self = &c;
    int jobs = 1;
    for (int i = 1; i < argc; i++) {
        const char *value = nullptr;
        if (strcmp(argv[i], "--jobs") == 0 && i + 1 < argc)
            value = argv[++i];
        else if (strncmp(argv[i], "--jobs=", 7) == 0)
            value = argv[i] + 7;
        else
            return cliUsage(*self);
        char *end;
        long n = strtol(value, &end, 10);
        if (!*value || *end || n < 1 || n > MostJobs) {
            cliError(CliUsage, "--jobs \"%s\": a number of worker processes from 1 to %d", value, MostJobs);
            return cliUsage(*self);
        }
        jobs = static_cast<int>(n);
    }

    LineReader in(STDIN_FILENO);
    long lineNumber = 0;
    std::string_view header;
    bool overlong = false;
    while (!in.next(header, overlong))
        if (!in.fill() && !in.next(header, overlong)) {
            if (in.error()) return cliError(CliFailed, "standard input: %s", strerror(in.error()));
            return cliError(CliFailed, "standard input: no header line (taxsimid,year,mstat,...)");
        }
    lineNumber++;
    TaxsimLayout layout;
    std::string error;
    if (overlong || !readTaxsimHeader(header, layout, error))
        return cliError(CliFailed, "standard input, line 1: %s", overlong ? "the header line is too long" : error.c_str());

    Output out;
    out.add(TaxsimFiguresHeader);
    bool allGood = jobs == 1 ? batchHere(in, lineNumber, layout, out) : batchInWorkers(in, lineNumber, layout, out, jobs);
    out.flush();
    if (out.failed) return cliError(CliFailed, "standard output: %s", strerror(errno));
    if (in.error()) return cliError(CliFailed, "standard input: %s", strerror(in.error()));
    return allGood ? CliDone : CliFailed;
}
