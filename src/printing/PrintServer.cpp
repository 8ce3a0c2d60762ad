#include "PrintServer.h"

#include "ExceptionUnit.h"

#include <QLibrary>

namespace {

// IPP status codes below this one are successes.
constexpr int FirstFailureStatus = 0x0100;

using TLastError = int (*)();
using TLastErrorString = const char* (*)();

}  // namespace

// Qt hands a job to CUPS inside QPainter::end() and drops CUPS's answer,
// so a refused job would vanish without a word. libcups keeps the answer to
// the last request of each thread; it is read here. The library is looked
// up at run time: Qt's CUPS support has loaded it when a job went to a
// queue, and without CUPS there is no answer to read.
QString LastJobRefusal() {
  return Guard(TContextName("PrintServer.", "LastJobRefusal"), Mode::Propagate, []() -> QString {
    static const QString library = QStringLiteral("cups");
    static const auto lastError = reinterpret_cast<TLastError>(QLibrary::resolve(library, 2, "cupsLastError"));
    static const auto lastErrorString =
        reinterpret_cast<TLastErrorString>(QLibrary::resolve(library, 2, "cupsLastErrorString"));
    if (!lastError || !lastErrorString)
      return {};
    const int status = lastError();
    if (status < FirstFailureStatus)
      return {};
    const QString reason = QString::fromUtf8(lastErrorString()).trimmed();
    return reason.isEmpty() ? QStringLiteral("IPP status 0x") + QString::number(status, 16) : reason;
  });
}
