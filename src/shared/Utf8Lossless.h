#pragma once
// UTF-8 for the files the programs keep for themselves (histories, the error
// log) that gives back every byte it read. A byte that is not part of valid
// UTF-8 becomes the lone surrogate U+DC80..U+DCFF, which valid UTF-8 never
// decodes to, and is written back as that byte; nothing is replaced by
// U+FFFD, so a file with stray bytes keeps its size through every save. A
// leading U+FEFF is text like any other character.

#include <QByteArray>
#include <QString>

QString DecodeUtf8Lossless(QByteArrayView bytes);
// A lone surrogate that did not come from DecodeUtf8Lossless becomes U+FFFD.
QByteArray EncodeUtf8Lossless(QStringView text);
