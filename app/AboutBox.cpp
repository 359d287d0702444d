#include "AboutBox.h"

#include "ButtonGlyphs.h"
#include "ProgramIcon.h"
#include "hostlink/DemonClient.h"
#include "platform/Colors.h"
#include "platform/Component.h"
#include "platform/Dialogs.h"
#include "platform/Font.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QShowEvent>
#include <QUrl>
#include <algorithm>

namespace {

constexpr int kClientWidth = 543;
constexpr int kClientHeight = 332;

TFrmAbout::TUrlOpener& UrlOpener() {
    static TFrmAbout::TUrlOpener opener = [](const QUrl& url) {
        return QDesktopServices::openUrl(url);
    };
    return opener;
}

// A panel with a double bevel: the outer edge lowered, the inner edge raised.
class TBevelPanel : public QFrame {
public:
    using QFrame::QFrame;

protected:
    void paintEvent(QPaintEvent* event) override {
        QFrame::paintEvent(event);
        QPainter p(this);
        const QColor shadow = ColorToQColor(clBtnShadow);
        const QColor light = ColorToQColor(clBtnHighlight);
        const int r = width() - 1;
        const int b = height() - 1;
        auto bevel = [&](int inset, const QColor& topLeft, const QColor& bottomRight) {
            p.setPen(topLeft);
            p.drawLine(inset, inset, r - inset, inset);
            p.drawLine(inset, inset, inset, b - inset);
            p.setPen(bottomRight);
            p.drawLine(inset, b - inset, r - inset, b - inset);
            p.drawLine(r - inset, inset, r - inset, b - inset);
        };
        bevel(0, shadow, light); // outer: lowered
        bevel(1, light, shadow); // inner: raised
    }
};

QFont DesignFont(const char* face, int pixelSize) {
    QFont f(TFont::MapFaceName(QString::fromLatin1(face)));
    f.setPixelSize(pixelSize);
    return f;
}

// A link: a label that takes the keyboard focus by Tab and, while it has it, shows a dotted
// frame in its own colour around its text.
class TLinkLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent* event) override {
        QLabel::paintEvent(event);
        if (!hasFocus()) return;
        QPainter p(this);
        p.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DotLine));
        const int w = std::min(width(), fontMetrics().horizontalAdvance(text()) + 2);
        p.drawRect(0, 0, w - 1, height() - 1);
    }
};

QLabel* MakeLabel(QWidget* parent, const char* name, int x, int y, int w, int h,
                  Qt::Alignment alignment, bool link = false) {
    QLabel* l = link ? new TLinkLabel(parent) : new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(x, y, w, h);
    l->setAlignment(alignment);
    // Texts come from language files: never read them as markup.
    l->setTextFormat(Qt::PlainText);
    return l;
}

void SetTextColor(QWidget* w, TColor color) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, ColorToQColor(color));
    w->setPalette(pal);
}

void MakeLink(QLabel* l) {
    QFont f = DesignFont("Courier New", 13);
    f.setBold(true);
    f.setUnderline(true);
    l->setFont(f);
    SetTextColor(l, clBlue);
    l->setCursor(Qt::PointingHandCursor);
    l->setMouseTracking(true);
    // Reached by Tab; a click opens the address without moving the focus.
    l->setFocusPolicy(Qt::TabFocus);
}

// Where the program's shipped files lie: beside the executable, in the installed layout's data
// folder, and in the build tree's folder of generated documents.
QStringList DataDirectories() {
    const QFileInfo info(TkdbCustomDemon::ExecutablePath());
    const QString dir = info.absolutePath();
    return {dir, QDir::cleanPath(dir + QStringLiteral("/../share/") + info.completeBaseName()),
            dir + QStringLiteral("/data")};
}

} // namespace

TFrmAbout::TFrmAbout(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmAbout"));
    setWindowTitle(QStringLiteral("BF_About"));
    setWindowIcon(ProgramIcon());
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setModal(true);
    setFixedSize(kClientWidth, kClientHeight);
    setFont(DesignFont("Arial", 13));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, ColorToQColor(clBtnFace));
    pal.setColor(QPalette::Button, ColorToQColor(clBtnFace));
    pal.setColor(QPalette::WindowText, ColorToQColor(clBlack));
    setPalette(pal);
    setAutoFillBackground(true);

    Panel1 = new TBevelPanel(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(8, 10, 529, 127);
    const Qt::Alignment centred = Qt::AlignHCenter | Qt::AlignVCenter;
    LblName = MakeLabel(Panel1, "LblName", 8, 12, 513, 34, centred);
    QFont nameFont = DesignFont("Arial", 30);
    nameFont.setBold(true);
    nameFont.setItalic(true);
    LblName->setFont(nameFont);
    SetTextColor(LblName, clMaroon);
    LblName->setText(QStringLiteral("App. name"));
    LblVersion = MakeLabel(Panel1, "LblVersion", 8, 50, 513, 16, centred);
    LblVersion->setText(QStringLiteral("App. version"));
    LblCopyright = MakeLabel(Panel1, "LblCopyright", 8, 100, 513, 16, centred);
    LblCopyright->setText(
        QStringLiteral("BF_Copyright \u00A9 2026 the Sampling Theorem project. MIT licence."));

    Panel2 = new TBevelPanel(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setGeometry(8, 224, 529, 65);
    Panel2->setMouseTracking(true);
    LblWebSite = MakeLabel(Panel2, "LblWebSite", 8, 8, 137, 49, Qt::AlignRight | Qt::AlignTop);
    LblWebSite->setWordWrap(true);
    LblHomePage =
        MakeLabel(Panel2, "LblHomePage", 152, 12, 369, 16, Qt::AlignLeft | Qt::AlignTop, true);
    MakeLink(LblHomePage);
    LblHomePage->setText(QStringLiteral("BF_HomePage"));
    LblHomePage->setVisible(false);

    BButOK = new QPushButton(this);
    BButOK->setObjectName(QStringLiteral("BButOK"));
    BButOK->setGeometry(424, 296, 113, 33);
    BButOK->setText(QStringLiteral("BF_OK"));
    BButOK->setIcon(OkGlyph());
    BButOK->setDefault(true);

    LblDescription =
        MakeLabel(this, "LblDescription", 8, 152, 529, 65, Qt::AlignHCenter | Qt::AlignTop);
    LblDescription->setWordWrap(true);
    SetTextColor(LblDescription, clMaroon);

    LblSimus = MakeLabel(Panel2, "LblSimus", 152, 36, 369, 16, Qt::AlignLeft | Qt::AlignTop, true);
    MakeLink(LblSimus);
    const QString simus = SimulationsAddress();
    // A long installation path is shortened in the middle; the whole address is the tool tip.
    LblSimus->setText(
        QFontMetrics(LblSimus->font()).elidedText(simus, Qt::ElideMiddle, LblSimus->width()));
    LblSimus->setToolTip(simus);

    LblAuthor = MakeLabel(Panel1, "LblAuthor", 8, 74, 513, 16, centred);

    for (QObject* o : {static_cast<QObject*>(LblHomePage), static_cast<QObject*>(LblSimus),
                       static_cast<QObject*>(Panel2)})
        o->installEventFilter(this);
    // Tab goes from the OK button to the two links in reading order and back.
    setTabOrder(BButOK, LblHomePage);
    setTabOrder(LblHomePage, LblSimus);
    connect(BButOK, &QPushButton::clicked, this, [this] { BButOKClick(BButOK); });
}

TFrmAbout::~TFrmAbout() = default;

QString TFrmAbout::VersionText() {
    return QStringLiteral("Version " ZOL_VERSION);
}

QString TFrmAbout::WebSiteText(bool german) {
    return german ? QStringLiteral("Mehr Informationen finden Sie auf den folgenden Webseiten:")
                  : QStringLiteral("More information can be found at the following Web sites:");
}

QString TFrmAbout::DescriptionText(bool german) {
    // Both name the same group and place: the courseware developers of the Sampling Theorem
    // project, at the project's teaching-software workshop.
    if (german)
        return QStringLiteral("Dieses Programm zeigt, welche Folgen das Abtasten eines Signals "
                              "hat. Es wurde von der Kursmaterial-Gruppe des Projekts Sampling "
                              "Theorem in dessen Lehrsoftware-Werkstatt entwickelt. Es wird in "
                              "verschiedenen elektronischen Lehrb\u00FCchern eingesetzt.");
    return QStringLiteral("This program shows the consequences of sampling a signal. It was "
                          "developed by the courseware group of the Sampling Theorem project at "
                          "its teaching-software workshop. It is used in various electronic "
                          "textbooks.");
}

QString TFrmAbout::SimulationsAddress() {
    // The installed data folder beside the running program; a program that is not installed
    // (a build tree) names the folder its installation fills, never its own build directory.
    const QStringList dirs = DataDirectories();
#ifdef ZOL_INSTALLED_DATA_DIR
    const QString installed = QStringLiteral(ZOL_INSTALLED_DATA_DIR);
#else
    const QString installed = dirs[1];
#endif
    const QString dir = QFileInfo(dirs[1]).isDir() ? dirs[1] : installed;
    QString url = QUrl::fromLocalFile(dir).toString();
    if (!url.endsWith(QLatin1Char('/'))) url += QLatin1Char('/');
    return url;
}

QUrl TFrmAbout::ResolveAddress(const QString& address) {
    const QString a = address.trimmed();
    const bool plainName = !a.isEmpty() && !a.contains(QLatin1Char('/')) &&
                           !a.contains(QLatin1Char('\\')) && !a.contains(QLatin1Char(':')) &&
                           a != QLatin1String(".") && a != QLatin1String("..");
    if (plainName) {
        // A translated page, NAME.LANG.EXT ("user-guide.de.html"), that is not there gives way
        // to the page of the default language, NAME.EXT: a language file's link then opens the
        // English guide rather than nothing when the translation is not installed.
        QStringList names{a};
        static const QRegularExpression translated(
            QStringLiteral("^(.+)\\.[A-Za-z]{2}(\\.[^.]+)$"));
        if (const QRegularExpressionMatch m = translated.match(a); m.hasMatch())
            names << m.captured(1) + m.captured(2);
        for (const QString& name : names) {
            for (const QString& dir : DataDirectories()) {
                const QFileInfo f(QDir(dir), name);
                if (f.isFile()) return QUrl::fromLocalFile(f.absoluteFilePath());
            }
        }
    }
    if (a.startsWith(QLatin1Char('/'))) return QUrl::fromLocalFile(a);
    return QUrl(a);
}

TFrmAbout::TUrlOpener TFrmAbout::SetUrlOpener(TUrlOpener opener) {
    TUrlOpener previous = UrlOpener();
    UrlOpener() = std::move(opener);
    return previous;
}

void TFrmAbout::FormShow(QObject* /*Sender*/) {
    LblHomePage->setVisible(true);
}

void TFrmAbout::BButOKClick(QObject* /*Sender*/) {
    accept();
}

void TFrmAbout::LblHomePageMouseMove(QObject* /*Sender*/) {
    SetTextColor(LblHomePage, clRed);
}

void TFrmAbout::LblSimusMouseMove(QObject* /*Sender*/) {
    SetTextColor(LblSimus, clRed);
}

void TFrmAbout::Panel2MouseMove(QObject* /*Sender*/) {
    SetTextColor(LblHomePage, clBlue);
    SetTextColor(LblSimus, clBlue);
}

void TFrmAbout::LblHomePageClick(QObject* /*Sender*/) {
    OpenAddress(ResolveAddress(HomePageAddress));
}

void TFrmAbout::LblSimusClick(QObject* /*Sender*/) {
    OpenAddress(QUrl(SimulationsAddress()));
}

void TFrmAbout::OpenAddress(const QUrl& url) {
    // The busy cursor shows while the desktop starts the handler, which can take a moment.
    QGuiApplication::setOverrideCursor(Qt::BusyCursor);
    // Only paint and system events: a click arriving now must not open the address twice.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    const TUrlOpener& open = UrlOpener();
    const bool opened = !open || open(url);
    QGuiApplication::restoreOverrideCursor();
    if (opened) return;
    // Nothing could be started for the address (no browser, no desktop): say so, and show the
    // address, so that it can be opened by hand.
    QString text = fOpenFailedText;
    if (text.startsWith(QLatin1String("BF_"))) text = text.mid(3);
    ShowInformation(this, text + QLatin1Char('\n') + url.toDisplayString());
}

bool TFrmAbout::LinkKey(QObject* link, const QEvent* event) {
    const auto* key = static_cast<const QKeyEvent*>(event);
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    const bool activates =
        key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Space;
    if (!activates || mods != Qt::NoModifier) return false;
    // Taken here, so that Return does not reach the box's default button and close it.
    if (!key->isAutoRepeat()) {
        if (link == LblHomePage)
            LblHomePageClick(LblHomePage);
        else
            LblSimusClick(LblSimus);
    }
    return true;
}

bool TFrmAbout::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
        if ((watched == LblHomePage || watched == LblSimus) && LinkKey(watched, event)) return true;
        break;
    case QEvent::MouseMove:
        // A label does not take mouse moves: handled here, so that they do not travel on to the
        // panel, whose handler would undo the highlight at once.
        if (watched == LblHomePage) {
            LblHomePageMouseMove(LblHomePage);
            return true;
        }
        if (watched == LblSimus) {
            LblSimusMouseMove(LblSimus);
            return true;
        }
        if (watched == Panel2) Panel2MouseMove(Panel2);
        break;
    case QEvent::Leave:
        // Leaving a link straight out of the box (not over the panel) also ends its highlight.
        if (watched == LblHomePage || watched == LblSimus) Panel2MouseMove(Panel2);
        break;
    case QEvent::MouseButtonRelease: {
        const auto* me = static_cast<QMouseEvent*>(event);
        auto* w = qobject_cast<QWidget*>(watched);
        if (me->button() != Qt::LeftButton || !w || !w->rect().contains(me->position().toPoint()))
            break;
        if (watched == LblHomePage)
            LblHomePageClick(LblHomePage);
        else if (watched == LblSimus)
            LblSimusClick(LblSimus);
        break;
    }
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

void TFrmAbout::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous()) return;
    if (QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
    FormShow(this);
    // The box opens with the focus on OK, so that Return closes it, as it always did.
    BButOK->setFocus(Qt::OtherFocusReason);
}

QImage TFrmAbout::RenderToImage() {
    return RenderWindowImage(*this);
}
