#pragma once
// The Print Preview dialog: one page at a time as it will print, with the
// margins as a dotted red frame, margin buttons, a 3 x 3 alignment picture,
// the print font size, a page browser, and printing. It is not modal: it
// re-renders from the current text each time it becomes active again. The
// page settings live only in [Print] of the settings file.

#include "PageLayout.h"

#include <QDialog>
#include <QFont>
#include <QImage>
#include <QPrinter>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QScrollBar;
class QToolButton;
class TIniFile;
class TPictureLabel;
class TPleaseWaitDialog;

// What the dialog reads from the editor, each time it needs it.
struct TPrintSource {
  std::function<QStringList()> Lines;  // the document: the pane's lines as shown
  std::function<QFont()> EditorFont;
  std::function<TIniFile&()> Settings;
  std::function<QString()> DocName;  // the text's file name without its folder; empty when untitled
};

class TPrintPreviewDialog : public QDialog {
  Q_OBJECT

public:
  // `mainWindow` is the window the dialog works beside; it closes with it.
  TPrintPreviewDialog(QWidget* mainWindow, TPrintSource source);
  // Made at start-up after this dialog; rendering shows it.
  void SetPleaseWaitDialog(TPleaseWaitDialog* pleaseWait) { pleaseWait_ = pleaseWait; }

  // The printer chosen in the print dialog; high resolution, as printed.
  QPrinter& Printer() { return printer_; }

  // Shows the dialog, or brings it to the front when it is open.
  void ShowPreview();

  double GetLeftMargin();
  void SetLeftMargin(double inches);
  double GetRightMargin();
  void SetRightMargin(double inches);
  double GetTopMargin();
  void SetTopMargin(double inches);
  double GetBottomMargin();
  void SetBottomMargin(double inches);
  int GetHorzAlign();
  void SetHorzAlign(int value);
  int GetVertAlign();
  void SetVertAlign(int value);
  TPageSettings PageSettings();

  void SetFontSize(int size);
  void InitFontMetrics();
  void ClearBitmap();
  void SetupPageOnPrinterCanvas();
  void UpdatePreviewImage();
  void UpdateAlignmentImage();
  QRect BitmapRect() const;
  QRect PreviewRect() const;

  void PrintButtonClick();

  const QImage& PageBitmap() const { return pageBitmap_; }
  const QFont& PrintFont() const { return printFont_; }
  // The print font's family when the printer's metrics were last taken.
  const QString& MetricsFontName() const { return metricsFontName_; }

protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void BuildControls();
  QToolButton* AddMarginButton(const char* name, Qt::ArrowType arrow, int x, int y,
                               void (TPrintPreviewDialog::*handler)());
  double GetMargin(const QString& key);
  void SetMargin(const QString& key, QLabel* label, double inches);
  void MoveMargin(const QString& key, QLabel* label, double step);
  void FormCreate();
  void FormShow();
  void FormActivate();
  void FormClose();
  void LeftMarginLeftClick();
  void LeftMarginRightClick();
  void RightMarginLeftClick();
  void RightMarginRightClick();
  void TopMarginUpClick();
  void TopMarginDownClick();
  void BottomMarginUpClick();
  void BottomMarginDownClick();
  void AlignmentImageClick();
  void FontSizeScrollChange();
  void CurPageScrollChange();
  void ReadjustButtonClick();
  void CloseButtonClick();
  void DrawMarginGuide(QImage& picture);

  // What a page update is made from. An update that failed is not tried
  // again on activation until one of these has changed. The text counts by
  // its hash, so a long text is not kept twice.
  struct TPageInputs {
    TPageSettings Settings;
    QFont Font;
    size_t LinesHash = 0;
    bool operator==(const TPageInputs&) const = default;
  };
  TPageInputs PageInputs(const QStringList& lines);

  QWidget* mainWindow_;
  QPrinter printer_{QPrinter::HighResolution};
  QLabel* previewImage_;
  QLabel* leftMarginLabel_;
  QLabel* rightMarginLabel_;
  QLabel* topMarginLabel_;
  QLabel* bottomMarginLabel_;
  QToolButton* leftMarginLeft_;
  QToolButton* leftMarginRight_;
  QToolButton* rightMarginLeft_;
  QToolButton* rightMarginRight_;
  QToolButton* topMarginUp_;
  QToolButton* topMarginDown_;
  QToolButton* bottomMarginUp_;
  QToolButton* bottomMarginDown_;
  TPictureLabel* alignmentImage_;
  QLabel* fontSizeLabel_;
  QScrollBar* fontSizeScroll_;
  QLabel* pageLabel_;
  QScrollBar* curPageScroll_;
  QPushButton* printButton_;
  QPushButton* closeButton_;
  QPushButton* readjustButton_;
  TPleaseWaitDialog* pleaseWait_ = nullptr;
  TPrintSource source_;
  QImage pageBitmap_;  // null while the dialog is closed
  QFont printFont_;
  QString metricsFontName_;
  bool initializing_ = false;
  bool updating_ = false;
  std::optional<TPageInputs> failedUpdate_;
};
