/*
 * Builds footer text: the home page address, and a block of the version line and that address
 * between two rows of dashes. Each function runs its body through Guard under a context name.
 */
#include "Footer.h"

#include "Version.h"

#include "ExceptionUnit.h"
#include "ProductAddresses.h"
#include "StrFcns.h"
#include "TextModel.h"

namespace {

TContextName ContextName(const char* name) { return TContextName("TMainWindow.", name); }

}  // namespace

QString FooterURL() {
  return Guard(ContextName("FooterURL"), Mode::Propagate, [] {
    return HomePageAddress();
  });
}

QString FooterStr() {
  return Guard(ContextName("FooterStr"), Mode::Propagate, [] {
    const QString line2 =
        QStringLiteral("This message has been cleaned by Quillsweep.exe v") + ProgramVersionText();
    const QString line3 = FooterURL();
    // The dash rows match the longer line, so lines of 40 and 25 characters get 40 dashes.
    const QString dashes = FillString(std::max(line2.size(), line3.size()), u'-');
    return JoinLines({dashes, line2, line3, dashes});
  });
}
