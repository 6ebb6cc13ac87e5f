#include "tools/gallery/PopupGallery.h"
#include "tools/gallery/StyleGallery.h"

#include "MoreUI/Painting/AnimationSwitch.h"

#include <QApplication>
#include <QCommandLineParser>

// Shows the style gallery and the popup gallery; with --shot FILE, saves a
// picture of the style gallery with every animation at its end and quits.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption shot(
        QStringLiteral("shot"), QStringLiteral("Save a picture to FILE and quit."), QStringLiteral("FILE"));
    parser.addOption(shot);
    parser.addHelpOption();
    parser.process(app);

    MoreUI::StyleGallery gallery;
    if (parser.isSet(shot))
        MoreUI::setAnimationsDisabled(&gallery);
    gallery.show();
    gallery.showStates();
    if (parser.isSet(shot))
        return gallery.grab().save(parser.value(shot)) ? 0 : 1;
    MoreUI::PopupGallery popups;
    popups.show();
    return app.exec();
}
