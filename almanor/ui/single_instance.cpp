/*
 * Builds one socket name per user and program folder from the temporary directory, the login name
 * and a short hash of the canonical folder. The first copy serves that name with a QLocalServer,
 * and a later copy connects to it with a QLocalSocket. Listen treats a name that is in use as
 * stale, so it relies on AskRunningCopy having just failed to connect. SIGTERM and SIGINT are
 * routed through a non-blocking pipe into the Qt event loop, so the callback runs outside the
 * signal handler.
 */
#include "almanor/ui/single_instance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

namespace almanor::ui {
namespace {

// The connect and the write each wait at most this many milliseconds, so a copy that hangs delays
// a new start by about two seconds at most.
constexpr int kWaitMs = 1000;

std::string UserName() {
  // With no passwd entry, the numeric user id keeps the name distinct per user.
  if (const passwd* pw = ::getpwuid(::getuid())) return pw->pw_name;
  return std::to_string(::getuid());
}

}  // namespace

struct SingleInstance::Impl {
  QLocalServer server;
  std::function<void()> raise;
};

SingleInstance::SingleInstance(const std::filesystem::path& programFolder)
    : impl_(std::make_unique<Impl>()) {
  std::error_code ec;
  // The canonical form gives two paths to the same folder one name; when it fails, the path is
  // hashed as given.
  std::filesystem::path folder = std::filesystem::weakly_canonical(programFolder, ec);
  if (ec) folder = programFolder;
  // 16 of the 40 hex digits of the SHA-1 end the name.
  QByteArray hash = QCryptographicHash::hash(QByteArray::fromStdString(folder.string()),
                                             QCryptographicHash::Sha1)
                        .toHex()
                        .left(16);
  name_ = (QDir::tempPath() + "/almanor-").toStdString() + UserName() + "-" + hash.toStdString();
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::AskRunningCopy() {
  QLocalSocket socket;
  socket.connectToServer(QString::fromStdString(name_));
  if (!socket.waitForConnected(kWaitMs)) return false;
  // The listener never reads this text; any connection counts as a request to come to the front.
  socket.write("raise\n");
  socket.waitForBytesWritten(kWaitMs);
  socket.disconnectFromServer();
  return true;
}

bool SingleInstance::Listen(std::function<void()> raise) {
  impl_->raise = std::move(raise);
  QLocalServer& server = impl_->server;
  // UserAccessOption limits the socket to the current user.
  server.setSocketOptions(QLocalServer::UserAccessOption);
  QString name = QString::fromStdString(name_);
  if (!server.listen(name)) {
    if (server.serverError() != QAbstractSocket::AddressInUseError) return false;
    // Nobody answered there a moment ago: a socket of a copy that crashed.
    QLocalServer::removeServer(name);
    if (!server.listen(name)) return false;
  }
  // The lambda captures this and Impl owns the server, so the handler and its server end together
  // with the SingleInstance.
  QObject::connect(&server, &QLocalServer::newConnection, &server, [this] {
    while (QLocalSocket* s = impl_->server.nextPendingConnection()) {
      // Each socket deletes itself once the other copy disconnects; it is never read.
      QObject::connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
      if (impl_->raise) impl_->raise();
    }
  });
  return true;
}

namespace {

int signalPipe[2] = {-1, -1};

void WriteSignal(int) {
  // Only write is called here, since it is async-signal-safe; the reader ignores the byte's value.
  char c = 1;
  [[maybe_unused]] ssize_t n = ::write(signalPipe[1], &c, 1);
}

}  // namespace

void OnTerminateSignals(std::function<void()> onSignal) {
  // The pipe is made on the first call. It is non-blocking, so the handler never stalls on a full
  // pipe and the drain loop ends once the pipe is empty.
  if (signalPipe[0] < 0 && ::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read);
  QObject::connect(notifier, &QSocketNotifier::activated, notifier, [onSignal] {
    char buffer[16];
    // Drains every pending byte, so several signals that arrive before one wakeup give a single
    // call of onSignal.
    while (::read(signalPipe[0], buffer, sizeof buffer) > 0) {
    }
    onSignal();
  });
  struct sigaction action {};
  action.sa_handler = WriteSignal;
  sigemptyset(&action.sa_mask);
  // SA_RESTART resumes system calls the signal interrupts instead of making them fail with EINTR.
  action.sa_flags = SA_RESTART;
  ::sigaction(SIGTERM, &action, nullptr);
  ::sigaction(SIGINT, &action, nullptr);
}

}  // namespace almanor::ui
