#pragma once
#include <QString>

#include <functional>

namespace kov {

// Where uploads go. `server` is a host name with an optional ":port"; nothing of it is fixed in
// the program.
struct FtpAccount {
  QString server;
  QString user;
  QString password;
  int timeoutMs = 5000;  // connecting, each answer of the server and a stalled transfer
  bool complete() const { return !server.trimmed().isEmpty() && !user.isEmpty(); }
};

// Bytes sent of the file's total.
using UploadProgress = std::function<void(qint64 sent, qint64 total)>;

// Stores the local file in the server's initial folder under its own name, replacing a file
// there. FTPS is used when the server offers it. False with `error` (the server's or the
// connection's reason) when the file did not arrive whole.
bool uploadFile(const FtpAccount& account, const QString& localPath, const UploadProgress& progress,
                QString* error);

}  // namespace kov
