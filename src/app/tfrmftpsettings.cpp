/*
 * Builds the settings dialog that FTP downloads and uploads share: a grid of server and proxy
 * fields with a transport row, then a path column. Controls are filled from a ConnectionFields and
 * read back into one. On Ok the fields are applied to the stored connection, and only a successful
 * result replaces it, after which pathWritten runs and the dialog accepts. Subclasses supply the
 * browse action and may add controls below the path.
 */
#include "app/tfrmftpsettings.h"

#include "widgets/dialogparts.h"
#include "widgets/messagebox.h"
#include "widgets/tpicbutton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProxyStyle>
#include <QVBoxLayout>

namespace {

// The smallest size the dialog takes; setFixedSize uses the larger of this and the layout's hint
// on each side.
const QSize kDesignSize(313, 328);

// Password boxes show a "*" for every character, whatever the desktop's style would draw.
class AsteriskStyle : public QProxyStyle {
public:
    // Only the password-character hint is changed; every other hint falls through to the base
    // style, so the rest of the drawing follows the desktop.
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_LineEdit_PasswordCharacter)
            return u'*';
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

void hideAsPassword(QLineEdit* edit, QWidget* owner) {
    // The style is parented to the dialog so that it is deleted with it, since setStyle does not
    // take ownership. Each password box gets its own style.
    auto* style = new AsteriskStyle;
    style->setParent(owner);
    edit->setStyle(style);
    edit->setEchoMode(QLineEdit::Password);
}

}  // namespace

TfrmFTPSettings::TfrmFTPSettings(const QString& caption, const QString& pathCaption, TFTPSettings& settings,
                                 QString TFTPSettings::*pathField, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_settings(settings),
      m_pathField(pathField) {
    setWindowTitle(caption);
    setSkyBlueBackground(this);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(5);
    // Columns 1 and 3 hold the edit boxes, and only they stretch, so the labels in columns 0 and 2
    // keep their natural widths.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    addFtpFields(grid);
    addProxyFields(grid);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 10, 12, 5);
    layout->addLayout(grid);
    layout->addSpacing(14);
    layout->addLayout(makePathRow(pathCaption));
    layout->addStretch();
    // Ok goes through pbtnChooseClick rather than accepting at once, so a field that fails to
    // apply keeps the dialog open.
    layout->addLayout(makeOkCancelRow(
        this, [this] { pbtnChooseClick(); }, 8));
    // A layout hint of 300×350, for example, gives a fixed size of 313×350.
    setFixedSize(sizeHint().expandedTo(kDesignSize));
    showFields(ConnectionFields::from(settings, pathField));
}

void TfrmFTPSettings::addSection(QGridLayout* grid, int row, const char* objectName, const QString& caption) {
    auto* title = new QLabel(caption, this);
    title->setObjectName(QLatin1String(objectName));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    auto* heading = new QHBoxLayout;
    heading->addWidget(title);
    heading->addWidget(line, 1);
    // The heading spans all four columns, and the rule takes the width left after the bold title.
    grid->addLayout(heading, row, 0, 1, 4);
}

QLineEdit* TfrmFTPSettings::addEdit(QGridLayout* grid, int row, int column, const char* objectName,
                                    const QString& caption, int minimumWidth, int span) {
    auto* label = new QLabel(caption, this);
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QLatin1String(objectName));
    edit->setMinimumWidth(minimumWidth);
    label->setBuddy(edit);
    grid->addWidget(label, row, column);
    // The edit sits right of its label and spans span columns; Host passes 3, so it reaches the
    // grid's right edge.
    grid->addWidget(edit, row, column + 1, 1, span);
    return edit;
}

void TfrmFTPSettings::addFtpFields(QGridLayout* grid) {
    addSection(grid, 0, "lblFtp", QStringLiteral("FTP"));
    edtFTPHost = addEdit(grid, 1, 0, "edtFTPHost", QStringLiteral("Host :"), 246, 3);
    edtFTPLogin = addEdit(grid, 2, 0, "edtFTPLogin", QStringLiteral("Login :"), 89);
    edtFTPPassword = addEdit(grid, 2, 2, "edtFTPPassword", QStringLiteral("Password :"), 74);
    hideAsPassword(edtFTPPassword, this);
    edtFTPPort = addEdit(grid, 3, 0, "edtFTPPort", QStringLiteral("Port :"), 89);
    addTransportChoices(grid, 3);
    // The empty row 4 makes a gap of at least 14 pixels before the PROXY heading in row 5.
    grid->setRowMinimumHeight(4, 14);
}

// In the free room right of the port, taking the widths the columns already have so that no other
// control moves. The order of the entries is the stored number of the mode.
void TfrmFTPSettings::addTransportChoices(QGridLayout* grid, int row) {
    cbxFTPDataMode = new QComboBox(this);
    cbxFTPDataMode->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    cbxFTPDataMode->setObjectName(QStringLiteral("cbxFTPDataMode"));
    // For example, a stored mode of 1 selects Passive, because fields() casts currentIndex
    // straight to TFTPDataMode.
    cbxFTPDataMode->addItems({QStringLiteral("Auto"), QStringLiteral("Passive"), QStringLiteral("Active")});
    cbxFTPDataMode->setToolTip(
        QStringLiteral("Data connections: active, turning passive when that fails; always passive; "
                       "always active"));
    cbFTPTls = new QCheckBox(QStringLiteral("TLS"), this);
    cbFTPTls->setObjectName(QStringLiteral("cbFTPTls"));
    cbFTPTls->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    cbFTPTls->setToolTip(QStringLiteral("Log in and transfer encrypted (explicit FTPS)"));
    grid->addWidget(cbxFTPDataMode, row, 2);
    grid->addWidget(cbFTPTls, row, 3);
}

void TfrmFTPSettings::addProxyFields(QGridLayout* grid) {
    addSection(grid, 5, "lblproxy", QStringLiteral("PROXY"));
    edtProxyHost = addEdit(grid, 6, 0, "edtProxyHost", QStringLiteral("Host :"), 244, 3);
    edtProxyLogin = addEdit(grid, 7, 0, "edtProxyLogin", QStringLiteral("Login :"), 87);
    edtProxyPassword = addEdit(grid, 7, 2, "edtProxyPassword", QStringLiteral("Password :"), 83);
    hideAsPassword(edtProxyPassword, this);
    edtProxyPort = addEdit(grid, 8, 0, "edtProxyPort", QStringLiteral("Port :"), 87);
    edtProxyPort->installEventFilter(this);
}

QLayout* TfrmFTPSettings::makePathRow(const QString& pathCaption) {
    auto* label = new QLabel(pathCaption, this);
    edtDownloadPath = new QLineEdit(this);
    edtDownloadPath->setObjectName(QStringLiteral("edtDownloadPath"));
    edtDownloadPath->setMinimumWidth(257);
    label->setBuddy(edtDownloadPath);
    Image4 = makeFolderImage(QStringLiteral("Image4"), this);
    connect(Image4, &TPicButton::clicked, this, [this] { Image4Click(); });
    cbOverwriteOldFiles = new QCheckBox(QStringLiteral("Overwrite old files"), this);
    cbOverwriteOldFiles->setObjectName(QStringLiteral("cbOverwriteOldFiles"));

    auto* box = new QHBoxLayout;
    box->addWidget(edtDownloadPath, 1);
    box->addWidget(Image4);
    m_pathColumn = new QVBoxLayout;
    m_pathColumn->setSpacing(4);
    m_pathColumn->addWidget(label);
    m_pathColumn->addLayout(box);
    m_pathColumn->addWidget(cbOverwriteOldFiles);
    // The column is kept in m_pathColumn so that addBelowPath can append to it later.
    return m_pathColumn;
}

void TfrmFTPSettings::addBelowPath(QWidget* widget) {
    m_pathColumn->addWidget(widget);
    // The dialog grows to the new hint but never shrinks below its current size; being fixed, it
    // would not follow the layout on its own.
    setFixedSize(sizeHint().expandedTo(size()));
}

ConnectionFields TfrmFTPSettings::fields() const {
    // The values are brace-initialised, so their order must match the members of ConnectionFields.
    return {edtFTPHost->text(),
            edtFTPLogin->text(),
            edtFTPPassword->text(),
            edtFTPPort->text(),
            edtProxyHost->text(),
            edtProxyLogin->text(),
            edtProxyPassword->text(),
            edtProxyPort->text(),
            edtDownloadPath->text(),
            cbOverwriteOldFiles->isChecked(),
            TFTPDataMode(cbxFTPDataMode->currentIndex()),
            cbFTPTls->isChecked()};
}

void TfrmFTPSettings::showFields(const ConnectionFields& f) {
    edtFTPHost->setText(f.Host);
    edtFTPLogin->setText(f.Login);
    edtFTPPassword->setText(f.Password);
    edtFTPPort->setText(f.Port);
    edtProxyHost->setText(f.ProxyHost);
    edtProxyLogin->setText(f.ProxyLogin);
    edtProxyPassword->setText(f.ProxyPassword);
    edtProxyPort->setText(f.ProxyPort);
    edtDownloadPath->setText(f.Path);
    cbOverwriteOldFiles->setChecked(f.OverwriteOld);
    // The mode's number picks the entry, the reverse of the cast in fields().
    cbxFTPDataMode->setCurrentIndex(int(f.DataMode));
    cbFTPTls->setChecked(f.Tls);
}

// The proxy port box takes only digits and backspace from the keyboard; the FTP port box takes
// any key. Either way a bad text is caught when it is used.
bool TfrmFTPSettings::eventFilter(QObject* watched, QEvent* event) {
    // A rejected key press is consumed, so the proxy port box never sees it; every other event and
    // box goes on to QDialog.
    if (watched == edtProxyPort && event->type() == QEvent::KeyPress &&
        !isPortKey(static_cast<QKeyEvent*>(event)->text()))
        return true;
    return QDialog::eventFilter(watched, event);
}

void TfrmFTPSettings::pathWritten(const QString&) {}

void TfrmFTPSettings::pbtnChooseClick() {
    QString error;
    // On failure there is no value and error holds the message shown; m_settings is assigned only
    // below, after success.
    const std::optional<TFTPSettings> written = fields().applyTo(m_settings, m_pathField, &error);
    if (!written) {
        MessageBox::error(this, error);
        return;
    }
    m_settings = *written;
    // The path is read back through the member pointer, so the subclass gets whichever field the
    // dialog was built for, as it is now stored.
    pathWritten(m_settings.*m_pathField);
    // accept comes last, so a subclass's pathWritten runs while the dialog is still open.
    accept();
}
