#pragma once
// The preview picture of a monochrome page: each picture pixel is the share
// of ink in the page pixels it covers, doubled, as grey. Made straight from the
// page's bits, so a printer-resolution page never needs a full-size copy.

#include <QImage>

// `page` is QImage::Format_Mono; the result is Format_Grayscale8 of `size`.
QImage GreyThumbnail(const QImage& page, QSize size);
