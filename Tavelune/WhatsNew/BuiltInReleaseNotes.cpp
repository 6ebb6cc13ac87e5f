/*
 * Builds the release notes compiled into the program, in three languages, and serves them through
 * BuiltInWhatsNewService. Small helpers make the parts: notesText() joins the translations of one
 * text, notesItem() pairs a title and description with an optional medium, and medium() supplies
 * that medium. One function per release groups its items into sections, and builtInNotes() lists
 * the releases newest first. loadData() builds the set on its first call and answers later ones
 * from m_cachedData, the only state kept between calls.
 */
#include "Tavelune/WhatsNew/WhatsNewService.h"

#include <QLoggingCategory>

// QtInfoMsg is the default threshold: info and more severe messages are printed, debug output is
// not. loadData() logs at info level, so raising this to QtWarningMsg would hide its line unless a
// logging rule turns it back on.
Q_LOGGING_CATEGORY(lcWhatsNew, "tavelune.whatsnew", QtInfoMsg)

namespace Tavelune {
namespace {

// Keys the translations of one text by language code. The parameters share one type, so the
// compiler can't catch swapped languages: keep the order English, Russian, Ukrainian at each call.
// A further language needs a parameter, an entry below and a text at each call.
LocalizedString notesText(const char *en, const char *ru, const char *uk)
{
    // The literals must be stored as UTF-8, the English ones included, since they hold characters
    // such as … and ›. The … takes three bytes, which fromUtf8() turns into one character where
    // fromLatin1() would give three.
    return { { { QStringLiteral("en"), QString::fromUtf8(en) },
        { QStringLiteral("ru"), QString::fromUtf8(ru) }, { QStringLiteral("uk"), QString::fromUtf8(uk) } } };
}

// Groups an item's two texts so that notesItem() takes them as one braced argument and the medium
// stays a separate, optional one. It is filled by position, title first, and swapping the two
// still compiles.
struct ItemText
{
    LocalizedString title;
    LocalizedString description;
};

// Makes one entry of a section. Leaving out media and passing an empty result from medium() come
// to the same thing, so callers needn't test whether media are available. Only three fields are
// set; whatever else ReleaseItem holds keeps its default.
ReleaseItem notesItem(ItemText texts, std::optional<ReleaseMedia> media = std::nullopt)
{
    ReleaseItem made;
    made.titleValue = std::move(texts.title);
    made.descriptionValue = std::move(texts.description);
    made.media = std::move(media);
    return made;
}

// A build without a media folder has nothing to load: its items show no medium.
std::optional<ReleaseMedia> medium(
    const QString &version, const char *name, ReleaseMedia::Kind kind, const QString &base)
{
    // isEmpty() is true for a null string as well as an empty one, so either means there is no
    // folder.
    if (base.isEmpty())
        return std::nullopt;
    // version and base are both QString, so swapping them would compile. For the first 1.5.1 item
    // the call is make("1.5.1", "right-click", image, base). fromLatin1() is enough because the
    // names used below are plain ASCII.
    return ReleaseMedia::make(version, QString::fromLatin1(name), kind, base);
}

// Assembles three new items and two improvements, of which right-click, hide-controls and
// project-sorting ask for a medium. An empty base gives the same five items with their full text,
// just without media.
Release release151(const QString &base)
{
    // Serves both as the release's version and as the version passed to medium(), so the two can't
    // drift apart. The title in the return statement spells the version out again and has to be
    // changed separately.
    const QString v = QStringLiteral("1.5.1");
    // These two lambdas fix the version, kind and base, so an item gives just a name without
    // folder or extension. They capture v and base by reference and must not outlive this
    // function; here they are called only while the sections are being built.
    const auto picture = [&](const char *name) { return medium(v, name, ReleaseMedia::Kind::image, base); };
    const auto film = [&](const char *name) { return medium(v, name, ReleaseMedia::Kind::video, base); };
    // Items keep the order written here. Long texts are split into adjacent literals that the
    // compiler joins with nothing in between, so each piece carries its own space: "or start " and
    // "it over." become "or start it over." A stray comma between two pieces would make a fourth
    // argument, which notesText() does not accept. The heading is a single plain string, without
    // translations.
    ReleaseSection added { QStringLiteral("New"),
        {
            notesItem({ notesText("Speed up LoFi with a right-click", "Ускорьте LoFi правым кликом",
                            "Пришвидшуйте LoFi правим кліком"),
                          notesText("Right-click the video to play it faster, jump back 15 seconds or start "
                                    "it over. Missed a "
                                    "great part? It's one click away.",
                              "Щёлкните по видео правой кнопкой, чтобы ускорить его, отмотать на 15 секунд "
                              "назад или "
                              "начать сначала. Пропустили лучшее место? Оно в одном клике.",
                              "Клацніть по відео правою кнопкою, щоб пришвидшити його, повернутися на 15 "
                              "секунд назад "
                              "або почати спочатку. Пропустили найкраще місце? Воно за один клік.") },
                picture("right-click")),
            notesItem({ notesText("Undo with Ctrl+Z", "Отмена по Ctrl+Z", "Скасування через Ctrl+Z"),
                notesText(
                    "Changed a project or a session by mistake, or typed something you didn't mean? Press "
                    "Ctrl+Z, or choose Undo in the Edit menu, to take it back.",
                    "Случайно изменили проект или сессию или ошиблись при вводе? Нажмите Ctrl+Z или выберите "
                    "«Отменить» в меню «Правка», и всё вернётся.",
                    "Випадково змінили проєкт чи сесію або помилилися під час введення? Натисніть Ctrl+Z або "
                    "виберіть «Скасувати» в меню «Редагування», і все повернеться.") }),
            notesItem(
                { notesText("Hide the player buttons", "Скройте кнопки плеера", "Сховайте кнопки плеєра"),
                    notesText("Don't need the music buttons at the top of the window? Hide them in Settings. "
                              "Your timer "
                              "gets the whole window to itself.",
                        "Не нужны кнопки музыки вверху окна? Скройте их в настройках, и всё окно достанется "
                        "таймеру.",
                        "Не потрібні кнопки музики вгорі вікна? Сховайте їх у налаштуваннях, і все вікно "
                        "дістанеться "
                        "таймеру.") },
                picture("hide-controls")),
        } };
    // An item's section is decided by the list it stands in, so moving a note between New and
    // Improvements means moving its whole notesItem() call. The captions item passes no medium and
    // stays text only whatever base is.
    ReleaseSection improved { QStringLiteral("Improvements"),
        {
            notesItem(
                { notesText(
                      "Better project sorting", "Удобная сортировка проектов", "Зручне сортування проєктів"),
                    notesText("Sorting projects in Statistics works better. Drag any project, Free Flow "
                              "included, and put "
                              "it right where you want it.",
                        "Сортировать проекты в статистике стало удобнее. Перетащите любой проект, включая "
                        "«Свободный поток», туда, где он должен стоять.",
                        "Сортувати проєкти в статистиці стало зручніше. Перетягніть будь-який проєкт, "
                        "зокрема "
                        "«Вільний потік», туди, де він має стояти.") },
                film("project-sorting")),
            notesItem({ notesText("No more captions popping up", "Больше никаких всплывающих субтитров",
                            "Більше жодних спливних субтитрів"),
                notesText(
                    "Every LoFi video starts with captions off. Just the music and the view, nothing on top.",
                    "Каждое видео LoFi начинается без субтитров. Только музыка и картинка, ничего поверх.",
                    "Кожне відео LoFi починається без субтитрів. Лише музика й картинка, нічого поверх.") }),
        } };
    // Release is filled by position and starts with four strings, so a swapped pair would compile
    // unnoticed. The fifth value stays empty. The order of the last list, New before Improvements,
    // is the order in which the sections are stored.
    return { v, QStringLiteral("153"), QStringLiteral("2026-10-13"), QStringLiteral("About 1.5.1 update"),
        std::nullopt, { added, improved } };
}

// Follows the same scheme as release151(), with seven new items and three improvements. Four of
// the ten ask for a medium: films for lofi-player, statistics and projects, and a picture for
// noise.
Release release15(const QString &base)
{
    const QString v = QStringLiteral("1.5");
    const auto picture = [&](const char *name) { return medium(v, name, ReleaseMedia::Kind::image, base); };
    // The kind comes from the lambda and is not deduced from the name: film("statistics") becomes
    // medium("1.5", "statistics", video, base). Replacing a film with a still image therefore
    // means changing the call to picture() as well.
    const auto film = [&](const char *name) { return medium(v, name, ReleaseMedia::Kind::video, base); };
    // Figures and labels are written into the prose of each language, such as the 8 hours for a
    // paused timer, the 7, 30 or 90 days of Daily Totals, and the path Settings › Statistics ›
    // Backup. Nothing here ties them to the features they describe, so a correction has to be made
    // in all three texts.
    ReleaseSection added { QStringLiteral("New"),
        {
            notesItem(
                { notesText("Listen to LoFi right in the timer", "Слушайте LoFi прямо в таймере",
                      "Слухайте LoFi просто в таймері"),
                    notesText("Open the LoFi page under the timer with the music note button, at the right "
                              "of the window's middle row. "
                              "It streams from YouTube, so it needs an internet connection. Play, pause and "
                              "switch tracks "
                              "with the buttons at the top of the window, even when the page is closed.",
                        "Откройте страницу LoFi под таймером кнопкой с нотой справа в среднем ряду окна. "
                        "Музыка идёт с "
                        "YouTube, "
                        "поэтому нужен интернет. Запускайте, ставьте на паузу и переключайте треки кнопками "
                        "вверху "
                        "окна, даже когда страница закрыта.",
                        "Відкрийте сторінку LoFi під таймером кнопкою з нотою праворуч у середньому ряду "
                        "вікна. Музика йде з "
                        "YouTube, "
                        "тож потрібен інтернет. Вмикайте, ставте на паузу й перемикайте треки кнопками вгорі "
                        "вікна, "
                        "навіть коли сторінку закрито.") },
                film("lofi-player")),
            notesItem(
                { notesText("See where your focus time goes", "Смотрите, куда уходит время фокуса",
                      "Дивіться, куди йде час фокусу"),
                    notesText("The Statistics page (the chart button, at the right of the window's middle "
                              "row) shows how "
                              "long you "
                              "focused and rested, each session with its planned and actual length, and "
                              "Daily Totals for "
                              "the last 7, 30 or 90 days.",
                        "Страница статистики (кнопка с графиком справа в среднем ряду окна) показывает, "
                        "сколько вы работали "
                        "и "
                        "отдыхали, каждую сессию с плановой и фактической длиной и итоги по дням за "
                        "последние 7, 30 "
                        "или 90 дней.",
                        "Сторінка статистики (кнопка з графіком праворуч у середньому ряду вікна) показує, "
                        "скільки ви працювали й "
                        "відпочивали, кожну сесію з плановою та фактичною тривалістю і підсумки за днями за "
                        "останні "
                        "7, 30 або 90 днів.") },
                film("statistics")),
            notesItem(
                { notesText("Split your time by project", "Делите время по проектам",
                      "Розподіляйте час за проєктами"),
                    notesText(
                        "While the timer runs, click the project name at the left of the window's middle row "
                        "to pick a "
                        "project, or choose New Project… to add one with its own color. Sessions "
                        "without a project "
                        "count as Free Flow.",
                        "Пока идёт таймер, щёлкните по названию проекта слева в среднем ряду окна, чтобы "
                        "выбрать "
                        "проект, или "
                        "выберите «Новый проект…», чтобы добавить проект со своим цветом. Сессии без проекта "
                        "считаются «Свободным потоком».",
                        "Поки йде таймер, клацніть назву проєкту ліворуч у середньому ряду вікна, щоб "
                        "вибрати проєкт, "
                        "або "
                        "виберіть «Новий проєкт…», щоб додати проєкт із власним кольором. Сесії без проєкту "
                        "рахуються як «Вільний потік».") },
                film("projects")),
            notesItem({ notesText("Keep your settings in step across computers",
                            "Одинаковые настройки на всех компьютерах",
                            "Однакові налаштування на всіх комп'ютерах"),
                notesText(
                    "Tavelune can keep its settings in a folder that your own file-sync tool copies between "
                    "your computers, so each of them starts with the same settings. Projects and statistics "
                    "stay on each computer, and Tavelune itself sends nothing over the network.",
                    "Tavelune может хранить настройки в папке, которую ваша собственная программа "
                    "синхронизации "
                    "файлов копирует между компьютерами, и на каждом из них будут одни и те же настройки. "
                    "Проекты и статистика остаются на каждом компьютере свои, а сам Tavelune ничего не "
                    "отправляет по сети.",
                    "Tavelune може зберігати налаштування в теці, яку ваша власна програма синхронізації "
                    "файлів "
                    "копіює між комп'ютерами, і на кожному з них будуть ті самі налаштування. Проєкти та "
                    "статистика лишаються на кожному комп'ютері свої, а сам Tavelune нічого не надсилає "
                    "мережею.") }),
            notesItem({ notesText("Pick up where you left off", "Продолжайте с того же места",
                            "Продовжуйте з того самого місця"),
                notesText("If Tavelune quits while the timer is running, for example when your computer "
                          "restarts or "
                          "you press Ctrl+Q, it comes back with the timer paused and the same time left, as "
                          "long as "
                          "you open it again within 8 hours.",
                    "Если Tavelune закрылся, пока шёл таймер, например при перезагрузке компьютера или по "
                    "Ctrl+Q, он вернётся с таймером на паузе и тем же оставшимся временем, если открыть его "
                    "снова в течение 8 часов.",
                    "Якщо Tavelune закрився, поки йшов таймер, наприклад під час перезавантаження комп'ютера "
                    "або через Ctrl+Q, він повернеться з таймером на паузі й тим самим залишком часу, якщо "
                    "відкрити його знову протягом 8 годин.") }),
            notesItem(
                { notesText("Mix in white, pink or brown noise", "Добавьте белый, розовый или коричневый шум",
                      "Додайте білий, рожевий або коричневий шум"),
                    notesText("The Sounds page has three new tiles: White Noise, Pink Noise and Brown Noise.",
                        "На странице звуков три новые плитки: белый, розовый и коричневый шум.",
                        "На сторінці звуків три нові плитки: білий, рожевий і коричневий шум.") },
                picture("noise")),
            notesItem({ notesText("Back up your statistics", "Резервная копия статистики",
                            "Резервна копія статистики"),
                notesText(
                    "In Settings › Statistics › Backup, click Export… and choose JSON or CSV. JSON keeps "
                    "every "
                    "session and project, and Import… brings it back on any computer. CSV is a table for a "
                    "spreadsheet or an AI assistant. Import adds to the sessions you already have and saves "
                    "a "
                    "copy of your current statistics first.",
                    "В «Настройки › Статистика › Резервная копия» нажмите «Экспорт…» и выберите JSON или "
                    "CSV. "
                    "JSON сохраняет все сессии и проекты, а «Импорт…» вернёт их на любом компьютере. CSV — "
                    "таблица для электронных таблиц или ИИ-ассистента. Импорт добавляет сессии к уже "
                    "имеющимся "
                    "и сначала сохраняет копию текущей статистики.",
                    "У «Налаштування › Статистика › Резервна копія» натисніть «Експорт…» і виберіть JSON або "
                    "CSV. JSON зберігає всі сесії та проєкти, а «Імпорт…» поверне їх на будь-якому "
                    "комп'ютері. "
                    "CSV — таблиця для електронних таблиць або ШІ-асистента. Імпорт додає сесії до наявних і "
                    "спершу зберігає копію поточної статистики.") }),
        } };
    // None of these items has a medium, so the section is the same for any base. The − in the
    // first text is a real minus sign, not an ASCII hyphen, and should match across the languages.
    // The 5-minute step and 60-minute limit are only wording and enforce nothing.
    ReleaseSection improved { QStringLiteral("Improvements"),
        {
            notesItem({ notesText("Change a running timer by 5 minutes", "Меняйте идущий таймер на 5 минут",
                            "Змінюйте таймер, що йде, на 5 хвилин"),
                notesText(
                    "While the timer runs, the − and + buttons in the window's middle row, or ↓ and ↑, take "
                    "away or add 5 minutes without starting over, up to 60 minutes. The time you've already "
                    "spent stays, and the session in Statistics follows the new length.",
                    "Пока идёт таймер, кнопки − и + в среднем ряду окна или клавиши ↓ и ↑ убавляют или "
                    "добавляют 5 "
                    "минут без перезапуска, до 60 минут. Уже прошедшее время сохраняется, а сессия в "
                    "статистике "
                    "получает новую длину.",
                    "Поки йде таймер, кнопки − і + у середньому ряду вікна або клавіші ↓ і ↑ віднімають чи "
                    "додають 5 "
                    "хвилин "
                    "без перезапуску, до 60 хвилин. Час, що вже минув, зберігається, а сесія в статистиці "
                    "отримує нову тривалість.") }),
            notesItem({ notesText("Choose how the window behaves while you focus",
                            "Выберите, как ведёт себя окно во время фокуса",
                            "Виберіть, як поводиться вікно під час фокусу"),
                notesText("Turn on Keep on top in Settings › Behaviour, or Keep on Top in the View menu, to "
                          "keep the timer "
                          "above other windows. The bottom panel now slides away when the timer starts and "
                          "comes back "
                          "when you press Stop; switch that off with Hide the bottom panel while running in "
                          "the "
                          "same tab. The window also opens where you last left it.",
                    "Включите «Поверх других окон» в «Настройки › Поведение» или «Поверх других окон» в меню "
                    "«Вид», чтобы таймер был "
                    "над другими окнами. Нижняя панель теперь уезжает при запуске таймера и возвращается по "
                    "кнопке «Стоп»; это отключается пунктом «Скрывать нижнюю панель во время отсчёта» там "
                    "же. "
                    "А ещё окно открывается там, где вы его оставили.",
                    "Увімкніть «Поверх інших вікон» у «Налаштування › Поведінка» або «Поверх інших вікон» у "
                    "меню «Вигляд», щоб "
                    "таймер був над іншими вікнами. Нижня панель тепер ховається, коли таймер стартує, і "
                    "повертається після «Стоп»; це вимикається пунктом «Ховати нижню панель під час "
                    "відліку» "
                    "там само. А ще вікно відкривається там, де ви його залишили.") }),
            notesItem({ notesText("Audio pauses when headphones disconnect",
                            "Звук на паузе, когда отключаются наушники",
                            "Звук на паузі, коли від'єднуються навушники"),
                notesText(
                    "When your computer's sound output changes, for example when headphones disconnect, "
                    "Tavelune pauses the sounds and LoFi instead of playing them through the speakers. They "
                    "resume when the same device comes back.",
                    "Когда меняется звуковой выход компьютера, например отключаются наушники, Tavelune "
                    "ставит "
                    "звуки и LoFi на паузу, а не включает их через динамики. Они продолжат играть, когда то "
                    "же "
                    "устройство вернётся.",
                    "Коли змінюється звуковий вихід комп'ютера, наприклад від'єднуються навушники, Tavelune "
                    "ставить звуки й LoFi на паузу, а не вмикає їх через динаміки. Вони продовжать грати, "
                    "коли "
                    "той самий пристрій повернеться.") }),
        } };
    // The values stand in the same positions as in release151(), again with an empty fifth one.
    return { v, QStringLiteral("147"), QStringLiteral("2026-10-05"), QStringLiteral("About 1.5 update"),
        std::nullopt, { added, improved } };
}

} // namespace

// Each call builds the set afresh and leaves the cache and the log alone. An empty mediaBase gives
// the complete texts with no media.
WhatsNewData BuiltInWhatsNewService::builtInNotes(const QString &mediaBase)
{
    // Nothing here sorts the releases, so a new one has to be put at the front by hand. Both get
    // the same folder, and the version each function passes on tells their media apart.
    return { QStringLiteral("Tavelune"), { release151(mediaBase), release15(mediaBase) } };
}

// The result holds a value on every path, because builtInNotes() returns a plain WhatsNewData
// rather than an optional.
std::optional<WhatsNewData> BuiltInWhatsNewService::loadData()
{
    if (!m_cachedData) {
        // No media folder is passed from here. Building converts 15 items × 2 texts × 3 languages
        // = 90 strings from UTF-8, work that the cache spares later calls.
        m_cachedData = builtInNotes();
        // Has to follow the assignment, since it reads through m_cachedData. The cast makes the
        // count match %ld whatever type size() returns; with the two releases above the line reads
        // "Loaded 2 embedded releases".
        qCInfo(lcWhatsNew, "Loaded %ld embedded releases", long(m_cachedData->releases.size()));
    }
    // Returns a copy so that the cache stays filled. Moving from it would leave the optional
    // engaged but its contents possibly emptied, and the next call would skip the build and return
    // those.
    return m_cachedData;
}

} // namespace Tavelune
