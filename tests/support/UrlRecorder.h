#pragma once
// Records what the program asks the desktop to open, in place of starting a
// browser or a mail program.

#include <QDesktopServices>
#include <QObject>
#include <QStringList>
#include <QUrl>

class TUrlRecorder : public QObject {
  Q_OBJECT

public:
  explicit TUrlRecorder(const QStringList& schemes) : schemes_(schemes) {
    for (const QString& scheme : schemes_)
      QDesktopServices::setUrlHandler(scheme, this, "Open");
  }
  ~TUrlRecorder() override {
    for (const QString& scheme : schemes_)
      QDesktopServices::unsetUrlHandler(scheme);
  }
  QList<QUrl> Opened;

public Q_SLOTS:
  void Open(const QUrl& url) { Opened.append(url); }

private:
  QStringList schemes_;
};
