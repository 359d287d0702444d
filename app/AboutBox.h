#pragma once
// TFrmAbout: the modal about box. It names the program and its version, describes it in a few
// sentences, and offers two links: the home page (address set by the main window from the
// language file) and the collection of simulations. A link turns red while the mouse is over it
// and blue again when the mouse moves on to the panel around it; clicking it opens the address
// with the desktop's default handler, with a busy cursor while that request runs. The links are
// also reached with Tab (a focus frame marks them) and opened with Return or Space; where no
// program can be started for an address, a message says so.

#include <QDialog>
#include <QImage>
#include <QString>
#include <functional>

class QFrame;
class QLabel;
class QPushButton;
class QUrl;

class TFrmAbout : public QDialog {
    Q_OBJECT
    // What the box says when an address cannot be opened (a "BF_" text, translated with the
    // box); the address follows on a line of its own.
    Q_PROPERTY(QString OpenFailedText READ OpenFailedText WRITE SetOpenFailedText)

public:
    explicit TFrmAbout(QWidget* parent = nullptr);
    ~TFrmAbout() override;

    // Published fields, in declaration order.
    QFrame* Panel1 = nullptr;
    QLabel* LblName = nullptr;
    QLabel* LblVersion = nullptr;
    QLabel* LblCopyright = nullptr;
    QFrame* Panel2 = nullptr;
    QLabel* LblWebSite = nullptr;
    QLabel* LblHomePage = nullptr;
    QPushButton* BButOK = nullptr;
    QLabel* LblDescription = nullptr;
    QLabel* LblSimus = nullptr;
    QLabel* LblAuthor = nullptr;

    // The address the home page link opens; the main window sets it.
    QString HomePageAddress;

    QString OpenFailedText() const { return fOpenFailedText; }
    void SetOpenFailedText(const QString& text) { fOpenFailedText = text; }

    // Handlers.
    void LblHomePageClick(QObject* Sender);
    void LblHomePageMouseMove(QObject* Sender);
    void Panel2MouseMove(QObject* Sender);
    void BButOKClick(QObject* Sender);
    void LblSimusMouseMove(QObject* Sender);
    void LblSimusClick(QObject* Sender);
    void FormShow(QObject* Sender);

    // The version line: "Version " and the program's version, the one --version prints, the
    // AppStream description names and the package carries ("Version 1.0.0").
    static QString VersionText();
    // The texts the main window puts into LblWebSite and LblDescription at its first show: the
    // German ones for the dialogue language "lggerman", otherwise the English ones.
    static QString WebSiteText(bool german);
    static QString DescriptionText(bool german);

    // The address of the collection of simulations: the installed folder that holds the
    // program's shipped files (user guide and its pictures, language files), as a file URL:
    // <prefix>/share/NAME/ beside the running program, or, for a program that is not installed,
    // the folder the configured installation fills. It is also the caption of LblSimus.
    static QString SimulationsAddress();
    // The URL an address from the language file stands for: a plain file name (no scheme, no
    // directory) names a shipped file and is looked for beside the executable, then in the
    // installed data folder (in the build tree: its folder of generated documents). A translated
    // page NAME.LANG.EXT ("user-guide.de.html") found in none of them is replaced by NAME.EXT,
    // the page in the default language, where that is found. Anything else is taken as written.
    static QUrl ResolveAddress(const QString& address);

    // Opens an address with the desktop's default handler and tells whether a program for it
    // could be started. Tests replace it; the previous opener is returned so that it can be put
    // back.
    using TUrlOpener = std::function<bool(const QUrl& url)>;
    static TUrlOpener SetUrlOpener(TUrlOpener opener);

    // The box as it looks now, rendered off-screen at its fixed size.
    QImage RenderToImage();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void OpenAddress(const QUrl& url);
    // Return, Enter or Space on a link that has the keyboard focus.
    bool LinkKey(QObject* link, const QEvent* event);

    QString fOpenFailedText = QStringLiteral(
        "BF_The address could not be opened: no web browser or other program for it could be "
        "started.");
};
