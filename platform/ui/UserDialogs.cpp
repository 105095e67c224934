// The program's dialogs, the process-wide dialogs and the failure handler.
//
// Tested by: platform/ui/tests/UserDialogsTest.cpp (handler, filters, the
// process-wide dialogs), the program itself (the Qt dialogs).
#include "platform/ui/UserDialogs.h"

#include <vector>

#include <QApplication>
#include <QColorDialog>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QImageReader>
#include <QInputDialog>
#include <QMessageBox>
#include <QUrl>

#include "platform/classlib/Exception.h"

namespace ui {

// Routes every question put to the user through one interface: TUserDialogs builds its convenience
// calls (string filters, InputBox, failure boxes, non-blocking opens) on a few virtuals, and
// TQtUserDialogs answers those virtuals with Qt's dialogs. Filter strings of bar-separated
// description and pattern pairs become Qt name filters in FileDialogFilters, and both file dialogs
// and the picture dialog share RunFileDialog. A process-wide pointer, set by SetDialogs, decides
// what Dialogs(), ShowModal and the free ShowException reach; while it is null they fall back to
// one static TQtUserDialogs.
std::optional<TFileChoice> TUserDialogs::OpenFileDialog(QWidget* parent, const std::string& filter, int filterIndex) {
  return OpenFileDialog(parent, TFileDialogOptions{filter, filterIndex, {}, {}});
}

std::optional<TFileChoice> TUserDialogs::SaveFileDialog(QWidget* parent, const std::string& filter, int filterIndex) {
  return SaveFileDialog(parent, TFileDialogOptions{filter, filterIndex, {}, {}});
}

// Cancelling and accepting def unchanged both give def, so a caller cannot tell them apart.
std::string TUserDialogs::InputBox(const std::string& caption, const std::string& prompt, const std::string& def) {
  return InputQuery(caption, prompt, def).value_or(def);
}

namespace {

// An empty application name falls back to a fixed title, so the failure box never has a blank
// caption.
std::string FailureCaption() {
  const QString title = QApplication::applicationName().isEmpty() ? QStringLiteral("Orvel")
                                                                   : QApplication::applicationName();
  return title.toStdString();
}

// Indexed by the value of TMessageIcon, so this order has to follow its enumerators.
constexpr QMessageBox::Icon MessageIcons[] = {QMessageBox::NoIcon, QMessageBox::Information, QMessageBox::Warning,
                                              QMessageBox::Critical, QMessageBox::Question};

// Any value from 5 up shows NoIcon rather than reading past the table.
QMessageBox::Icon MessageIconOf(TMessageIcon icon) { return MessageIcons[icon < 5 ? icon : 0]; }

}  // namespace

void TUserDialogs::ShowException(const std::exception_ptr& error) {
  MessageBox(ExceptionText(error), FailureCaption(), mbOK, miError);
}

void TUserDialogs::OpenException(const std::exception_ptr& error, std::function<void()> closed) {
  OpenMessage(ExceptionText(error), FailureCaption(), miError, std::move(closed));
}

// The base version blocks in MessageBox, so closed runs before this returns; the Qt override
// returns first and runs closed from the event loop.
void TUserDialogs::OpenMessage(const std::string& text, const std::string& caption, TMessageIcon icon,
                               std::function<void()> closed) {
  MessageBox(text, caption, mbOK, icon);
  if (closed) closed();
}

void TUserDialogs::OpenModal(QDialog& dialog, std::function<void(int result)> finished) {
  const int result = ExecModal(dialog);
  if (finished) finished(result);
}

// Rethrowing is the only way to reach the object inside an exception_ptr; the class library's type
// is caught first so that its Message() is used in preference to what().
std::string ExceptionText(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const classlib::Exception& e) {
    return e.Message();
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "Unknown error";
  }
}

// Example: "Text (*.txt)|*.txt|Any file|*.*" splits into four parts; the first description already
// contains "(*.txt)" and is kept, the second becomes "Any file (*.*)". An empty filter gives no
// filters.
QStringList FileDialogFilters(std::string_view filter) {
  std::vector<QString> parts;
  std::size_t start = 0;
  while (!filter.empty()) {
    const std::size_t bar = filter.find('|', start);
    // With no bar left the part runs to the end of the string.
    const std::string_view part = filter.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start);
    parts.push_back(QString::fromUtf8(part.data(), static_cast<qsizetype>(part.size())));
    if (bar == std::string_view::npos) break;
    start = bar + 1;
  }
  QStringList filters;
  // Parts go in pairs; a last description without patterns is dropped.
  for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
    const QString& description = parts[i];
    QString patterns = parts[i + 1];
    // Qt separates patterns by spaces, so "*.a;*.b" becomes "*.a *.b".
    patterns.replace(';', ' ');
    // A description that shows its patterns already is a Qt filter as it
    // stands; its own letter case wins, since Qt matches patterns by case.
    filters << (description.contains("(" + patterns + ")", Qt::CaseInsensitive) ? description
                                                                                 : description + " (" + patterns + ")");
  }
  return filters;
}

TMessageResult TQtUserDialogs::MessageBox(const std::string& text, const std::string& caption,
                                          TMessageButtons buttons, TMessageIcon icon) {
  QMessageBox::StandardButtons standard = QMessageBox::Ok;
  // The button that Escape and the close box press, chosen per button set below.
  QMessageBox::StandardButton escape = QMessageBox::Ok;
  switch (buttons) {
    case mbOK: break;
    case mbOKCancel:
      standard = QMessageBox::Ok | QMessageBox::Cancel;
      escape = QMessageBox::Cancel;
      break;
    case mbYesNo:
      standard = QMessageBox::Yes | QMessageBox::No;
      escape = QMessageBox::No;
      break;
    case mbYesNoCancel:
      standard = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
      escape = QMessageBox::Cancel;
      break;
  }
  QMessageBox box(MessageIconOf(icon), QString::fromStdString(caption), QString::fromStdString(text), standard,
                  QApplication::activeWindow());
  box.setEscapeButton(escape);
  switch (box.exec()) {
    case QMessageBox::Ok: return mrOK;
    case QMessageBox::Yes: return mrYes;
    case QMessageBox::No: return mrNo;
    // Anything else, such as the window closed some other way, counts as cancelling; a Yes/No box
    // has no Cancel, so it answers No.
    default: return buttons == mbYesNo ? mrNo : mrCancel;
  }
}

std::optional<std::string> TQtUserDialogs::InputQuery(const std::string& caption, const std::string& prompt,
                                                      const std::string& value) {
  bool ok = false;
  const QString answer =
      QInputDialog::getText(QApplication::activeWindow(), QString::fromStdString(caption),
                            QString::fromStdString(prompt), QLineEdit::Normal, QString::fromStdString(value), &ok);
  if (!ok) return std::nullopt;
  return answer.toStdString();
}

namespace {

std::optional<TFileChoice> RunFileDialog(QWidget* parent, const TFileDialogOptions& options, bool save) {
  QFileDialog dialog(parent);
  const QStringList filters = FileDialogFilters(options.Filter);
  dialog.setNameFilters(filters);
  // A FilterIndex out of 1..count is ignored and the dialog shows its own first filter.
  if (options.FilterIndex >= 1 && options.FilterIndex <= filters.size())
    dialog.selectNameFilter(filters[options.FilterIndex - 1]);
  if (!options.InitialDir.empty()) dialog.setDirectory(QString::fromStdString(options.InitialDir));
  if (!options.DefaultExt.empty()) dialog.setDefaultSuffix(QString::fromStdString(options.DefaultExt));
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  // An accepted dialog with no file selected is treated as a cancel.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  TFileChoice choice;
  choice.FileName = dialog.selectedFiles().front().toStdString();
  // indexOf gives -1 for a filter not in the list, which becomes 0 here and is raised to 1 below;
  // otherwise the 0-based position plus one, e.g. the second filter gives 2.
  choice.FilterIndex = static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1;
  if (choice.FilterIndex < 1) choice.FilterIndex = 1;
  return choice;
}

}  // namespace

std::optional<TFileChoice> TQtUserDialogs::OpenFileDialog(QWidget* parent, const TFileDialogOptions& options) {
  return RunFileDialog(parent, options, false);
}

std::optional<TFileChoice> TQtUserDialogs::SaveFileDialog(QWidget* parent, const TFileDialogOptions& options) {
  return RunFileDialog(parent, options, true);
}

std::optional<TColor> TQtUserDialogs::ColorDialog(QWidget* parent, TColor color) {
  const QColor chosen = QColorDialog::getColor(ColorToQColor(color), parent);
  if (!chosen.isValid()) return std::nullopt;
  return QColorToColor(chosen);
}

std::optional<QFont> TQtUserDialogs::FontDialog(QWidget* parent, const QFont& font) {
  bool ok = false;
  const QFont chosen = QFontDialog::getFont(&ok, font, parent);
  if (!ok) return std::nullopt;
  return chosen;
}

std::optional<std::string> TQtUserDialogs::OpenPictureDialog(QWidget* parent) {
  QStringList patterns;
  // Each format Qt can read becomes a pattern such as "*.png"; the ';' joining is turned into
  // spaces by FileDialogFilters.
  for (const QByteArray& format : QImageReader::supportedImageFormats()) patterns << "*." + QString::fromLatin1(format);
  const std::string filter = "Pictures|" + patterns.join(';').toStdString() + "|All files|*";
  const std::optional<TFileChoice> choice = RunFileDialog(parent, TFileDialogOptions{filter, 1, {}, {}}, false);
  if (!choice) return std::nullopt;
  return choice->FileName;
}

int TQtUserDialogs::ExecModal(QDialog& dialog) { return dialog.exec(); }

void TQtUserDialogs::OpenMessage(const std::string& text, const std::string& caption, TMessageIcon icon,
                                 std::function<void()> closed) {
  // Heap-allocated because it outlives this call; WA_DeleteOnClose frees it once it is answered.
  auto* box = new QMessageBox(MessageIconOf(icon), QString::fromStdString(caption), QString::fromStdString(text),
                              QMessageBox::Ok, QApplication::activeWindow());
  box->setObjectName("OpenedMessageBox");
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setEscapeButton(QMessageBox::Ok);
  // The box is the connection's context, so the callback dies with the box and can run at most
  // once.
  if (closed) QObject::connect(box, &QDialog::finished, box, [closed = std::move(closed)](int) { closed(); });
  // Modal to the program as exec() makes it, without exec()'s loop.
  box->setWindowModality(Qt::ApplicationModal);
  box->show();
}

void TQtUserDialogs::OpenModal(QDialog& dialog, std::function<void(int result)> finished) {
  // A dialog shown again (one the program keeps) tells only this showing's end.
  if (finished)
    QObject::connect(&dialog, &QDialog::finished, &dialog, [finished = std::move(finished)](int result) { finished(result); },
                     Qt::SingleShotConnection);
  // The dialog stays owned by the caller; only its modality and showing change here.
  dialog.setWindowModality(Qt::ApplicationModal);
  dialog.show();
}

void TQtUserDialogs::OpenUrl(const QUrl& url) { QDesktopServices::openUrl(url); }

namespace {

// A function-local static, so it is null before anything is installed regardless of the order in
// which globals start.
TUserDialogs*& Installed() {
  static TUserDialogs* dialogs = nullptr;
  return dialogs;
}

}  // namespace

TUserDialogs* SetDialogs(TUserDialogs* dialogs) {
  TUserDialogs* previous = Installed();
  Installed() = dialogs;
  return previous;
}

// The Qt fallback is built on first use only, and SetDialogs(nullptr) returns to it.
TUserDialogs& Dialogs() {
  if (Installed() != nullptr) return *Installed();
  static TQtUserDialogs qt;
  return qt;
}

// Going through Dialogs() lets an installed script answer instead of a real modal loop.
int ShowModal(QDialog& dialog) { return Dialogs().ExecModal(dialog); }

void ShowException(const std::exception_ptr& error) { Dialogs().ShowException(error); }

}  // namespace ui
