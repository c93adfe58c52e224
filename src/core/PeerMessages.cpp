#include "core/PeerMessages.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>
#include <QtEndian>

namespace kov {

namespace {

constexpr char kMagic[4] = {'K', 'O', 'V', 'M'};
constexpr int kHeader = 12;

}  // namespace

PeerMessages::PeerMessages(QLocalServer* server, QObject* parent) : QObject(parent) {
  if (!server) return;
  connect(server, &QLocalServer::newConnection, this, [this, server] {
    while (QLocalSocket* s = server->nextPendingConnection()) {
      s->setParent(this);
      connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
      connect(s, &QLocalSocket::readyRead, this, [this, s] { readMessage(s); });
      // A sender that never finishes its message does not keep the connection open.
      QTimer::singleShot(kMessageTimeoutMs, s, [s] { s->abort(); });
      // The bytes may have come with the connection, before anyone listened for them.
      readMessage(s);
    }
  });
}

void PeerMessages::readMessage(QLocalSocket* s) {
  // The whole message is read once it is there; a connection that sends something else, or
  // more than a message may hold, is dropped.
  const QByteArray head = s->peek(kHeader);
  if (head.size() < kHeader) return;
  const auto length = qFromLittleEndian<quint32>(head.constData() + 8);
  if (!head.startsWith(QByteArray(kMagic, 4)) || length > quint32(kMaxData)) {
    s->abort();
    return;
  }
  if (s->bytesAvailable() < kHeader + qint64(length)) return;
  s->read(kHeader);
  const QByteArray data = s->read(length);
  const auto identifier = qFromLittleEndian<quint32>(head.constData() + 4);
  s->disconnectFromServer();
  emit received(identifier, data);
}

QByteArray PeerMessages::frame(quint32 identifier, const QByteArray& data) {
  QByteArray out(kMagic, 4);
  char number[4];
  qToLittleEndian<quint32>(identifier, number);
  out.append(number, 4);
  qToLittleEndian<quint32>(quint32(data.size()), number);
  out.append(number, 4);
  out.append(data);
  return out;
}

bool PeerMessages::send(const QString& endpoint, quint32 identifier, const QByteArray& data, int timeoutMs) {
  if (endpoint.isEmpty() || data.size() > kMaxData) return false;
  QLocalSocket s;
  s.connectToServer(endpoint);
  if (!s.waitForConnected(timeoutMs)) return false;
  s.write(frame(identifier, data));
  const bool sent = s.waitForBytesWritten(timeoutMs);
  s.disconnectFromServer();
  return sent;
}

}  // namespace kov
