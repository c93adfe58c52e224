/*
 * Sends one local file to an FTP server through libcurl's easy interface, synchronously.
 * uploadFile builds an ftp URL from the account's server and the file's name. It gives curl a read
 * callback that pulls chunks from an open QFile and a progress callback that forwards byte counts.
 * Both callbacks share one Transfer struct that lives on uploadFile's stack for the whole call.
 */
#include "maint/FtpUpload.h"

#include <curl/curl.h>

#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <cstdio>
#include <memory>

namespace kov {

namespace {

// Library-wide init and cleanup, held by a function-local static: set up on the first upload and
// torn down at program exit.
struct CurlGlobal {
  CurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
  ~CurlGlobal() { curl_global_cleanup(); }
};

struct Transfer {
  QFile* file = nullptr;
  const UploadProgress* progress = nullptr;
};

// curl asks for up to size × count bytes. Returning 0 at end of file finishes the upload, and a
// read error aborts it.
size_t readChunk(char* buffer, size_t size, size_t count, void* state) {
  auto* t = static_cast<Transfer*>(state);
  const qint64 got = t->file->read(buffer, qint64(size * count));
  return got < 0 ? CURL_READFUNC_ABORT : size_t(got);
}

// The arguments are download total, download sent, upload total and upload sent. Calls made before
// curl knows the upload total (0) are skipped, and returning 0 lets the transfer go on.
int reportProgress(void* state, curl_off_t, curl_off_t, curl_off_t total, curl_off_t sent) {
  const auto* t = static_cast<Transfer*>(state);
  if (*t->progress && total > 0) (*t->progress)(qint64(sent), qint64(total));
  return 0;
}

}  // namespace

bool uploadFile(const FtpAccount& account, const QString& localPath, const UploadProgress& progress,
                QString* error) {
  static CurlGlobal global;
  const auto fail = [error](const QString& why) {
    if (error) *error = why;
    return false;
  };
  if (!account.complete()) return fail(QStringLiteral("No upload server and user are set."));
  QFile file(localPath);
  if (!file.open(QIODevice::ReadOnly)) return fail(localPath + QStringLiteral(": ") + file.errorString());

  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
  if (!curl) return fail(QStringLiteral("The upload could not be prepared."));
  QUrl url;
  url.setScheme(QStringLiteral("ftp"));
  const QString server = account.server.trimmed();
  // The last colon splits off a port: "host:2121" gives host "host" and port 2121. With no colon,
  // or one at index 0, the whole text is the host.
  const int colon = server.lastIndexOf(QLatin1Char(':'));
  url.setHost(colon > 0 ? server.left(colon) : server);
  if (colon > 0) url.setPort(server.mid(colon + 1).toInt());
  url.setPath(QLatin1Char('/') + QFileInfo(localPath).fileName());
  const QByteArray urlText = url.toEncoded();
  // Kept in locals that outlive curl_easy_perform, because the options below are given pointers
  // into them.
  const QByteArray user = account.user.toUtf8(), password = account.password.toUtf8();
  Transfer t{&file, &progress};
  char reason[CURL_ERROR_SIZE] = {};
  // Milliseconds rounded up to whole seconds, at least 1: 5000 gives 5 and 1500 gives 2.
  const long seconds = std::max(1L, long(account.timeoutMs + 999) / 1000);
  CURL* c = curl.get();
  curl_easy_setopt(c, CURLOPT_URL, urlText.constData());
  curl_easy_setopt(c, CURLOPT_USERNAME, user.constData());
  curl_easy_setopt(c, CURLOPT_PASSWORD, password.constData());
  curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
  curl_easy_setopt(c, CURLOPT_READFUNCTION, readChunk);
  curl_easy_setopt(c, CURLOPT_READDATA, &t);
  curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, curl_off_t(file.size()));
  // CURLUSESSL_TRY asks for TLS and goes on with plain FTP when the server does not offer it.
  curl_easy_setopt(c, CURLOPT_USE_SSL, long(CURLUSESSL_TRY));
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, long(account.timeoutMs));
  curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, seconds);
  // A transfer that stops moving ends after the same time.
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, seconds);
  // Keeps curl from using signals for its timeouts.
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, reportProgress);
  curl_easy_setopt(c, CURLOPT_XFERINFODATA, &t);
  // Progress callbacks are off by default in curl; this turns them on.
  curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, reason);
  const CURLcode done = curl_easy_perform(c);
  if (done != CURLE_OK) {
    // Uses curl's detailed message when the error buffer was filled, and otherwise the generic
    // text for the result code.
    const QString why =
        reason[0] ? QString::fromLocal8Bit(reason) : QString::fromLatin1(curl_easy_strerror(done));
    return fail(QFileInfo(localPath).fileName() + QStringLiteral(": ") + why);
  }
  return true;
}

}  // namespace kov
