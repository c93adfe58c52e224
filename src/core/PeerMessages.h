#pragma once
#include <QByteArray>
#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;

namespace kov {

// Short messages between running copies of the program over their local sockets: a message is
// an identifier and a few bytes (a passage as text). Each message travels on a connection of its
// own: "KOVM", the identifier and the length as 32-bit little-endian numbers, then the bytes.
class PeerMessages : public QObject {
  Q_OBJECT
 public:
  static constexpr int kMaxData = 4096;  // a passage needs a few bytes; more is not a message of ours
  static constexpr int kMessageTimeoutMs = 2000;

  // Listens on the copy's own server (not owned; may be null: nothing arrives).
  explicit PeerMessages(QLocalServer* server, QObject* parent = nullptr);

  // Sends one message and waits at most `timeoutMs` for it to leave. False when nobody listens
  // at `endpoint` or the time ran out; the sender carries on either way.
  static bool send(const QString& endpoint, quint32 identifier, const QByteArray& data, int timeoutMs);
  static QByteArray frame(quint32 identifier, const QByteArray& data);

 signals:
  void received(quint32 identifier, const QByteArray& data);

 private:
  void readMessage(QLocalSocket* s);
};

}  // namespace kov
