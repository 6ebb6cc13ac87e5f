#include "tools/gallery/HelpersGallery.h"
#include "tools/gallery/StyleGallery.h"

#include "MoreUI/Painting/AnimationSwitch.h"

#include <QApplication>
#include <QCommandLineParser>

#include <memory>

// Shows the style gallery, or with --helpers the helpers gallery; with
// --shot FILE, saves a picture of it with every animation at its end and quits.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption shot(
        QStringLiteral("shot"), QStringLiteral("Save a picture to FILE and quit."), QStringLiteral("FILE"));
    const QCommandLineOption helpers(QStringLiteral("helpers"), QStringLiteral("Show the helpers gallery."));
    parser.addOption(shot);
    parser.addOption(helpers);
    parser.addHelpOption();
    parser.process(app);

    std::unique_ptr<QWidget> gallery;
    std::function<void()> showStates;
    if (parser.isSet(helpers)) {
        auto *page = new MoreUI::HelpersGallery;
        showStates = [page] { page->showStates(); };
        gallery.reset(page);
    } else {
        auto *page = new MoreUI::StyleGallery;
        showStates = [page] { page->showStates(); };
        gallery.reset(page);
    }
    if (parser.isSet(shot))
        MoreUI::setAnimationsDisabled(gallery.get());
    gallery->show();
    showStates();
    if (parser.isSet(shot))
        return gallery->grab().save(parser.value(shot)) ? 0 : 1;
    return app.exec();
}
