// The texts the views show: misspellings once seen on the bridge stay out of every view and script,
// every shown text is English, and a sentence shown is translatable.

#include <TestSupport.h>

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

namespace {

// Words as they were misspelt in the views, each as a whole word of a quoted text.
QStringList const kMisspellings{
    "wdth",     "tranducer", "Drought",   "C°",       "KHz",       "Contol",  "calculaton", "responce",
    "occured",  "Pallette",  "Pallete",   "Dispaly",  "witch",     "Posotion", "Hightlight", "velosity",
    "strenght", "reciver",   "adress",    "privilegs", "priveleges", "PARAMETR", "Clearence", "supression",
    "depended"};

struct QuotedText {
    QString path;
    QString text;
};

// Calls read(path, content) for every view and script compiled into the resources.
template <typename Read>
void readInstalledFiles(Read read)
{
    QDirIterator files(QStringLiteral(":/"), {"*.qml", "*.js"}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QString const path = files.next();
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            read(path, QString::fromUtf8(file.readAll()));
    }
}

// Every quoted text of the views and scripts compiled into the resources.
QList<QuotedText> quotedTexts()
{
    static QRegularExpression const quoted(QStringLiteral(R"re("((?:[^"\\\n]|\\.)*)")re"));
    QList<QuotedText> texts;
    readInstalledFiles([&texts](QString const& path, QString const& content) {
        for (auto match = quoted.globalMatch(content); match.hasNext();)
            texts.append({path, match.next().captured(1)});
    });
    return texts;
}

TEST(InstalledTextsSpelling, ViewsShowNoKnownMisspelling)
{
    QList<QuotedText> const texts = quotedTexts();
    ASSERT_FALSE(texts.isEmpty()) << "the views are not in the resources";
    for (QString const& word : kMisspellings) {
        QRegularExpression const wholeWord(QStringLiteral("(^|[^\\w])") + QRegularExpression::escape(word)
                                           + QStringLiteral("($|[^\\w])"));
        QStringList found;
        for (QuotedText const& quoted : texts)
            if (quoted.text.contains(wholeWord))
                found.append(quoted.path + ": " + quoted.text);
        EXPECT_TRUE(found.isEmpty()) << word.toStdString() << " in " << found.join("\n").toStdString();
    }
}

struct InstalledLine {
    QString path;
    int number;
    QString text;
};

// Every line of the views and scripts compiled into the resources.
QList<InstalledLine> installedLines()
{
    QList<InstalledLine> lines;
    readInstalledFiles([&lines](QString const& path, QString const& content) {
        QStringList const numbered = content.split(QLatin1Char('\n'));
        for (int i = 0; i < numbered.size(); ++i)
            lines.append({path, i + 1, numbered[i]});
    });
    return lines;
}

// The bridge speaks English: Cyrillic letters stand only on the Russian keyboard and in the input
// validators that let an officer type Russian names.
TEST(InstalledTextsSpelling, NoCyrillicOutsideTheRussianKeyboardAndTheValidators)
{
    static QRegularExpression const cyrillic(QStringLiteral("[\u0400-\u04FF]"));
    QList<InstalledLine> const lines = installedLines();
    ASSERT_FALSE(lines.isEmpty()) << "the views are not in the resources";
    QStringList found;
    for (InstalledLine const& line : lines) {
        if (!line.text.contains(cyrillic) || line.path.endsWith(QLatin1String("/VirtKeyboard/KbdRus.qml"))
            || line.text.contains(QLatin1String("RegularExpressionValidator")))
            continue;
        found.append(QStringLiteral("%1:%2: %3").arg(line.path).arg(line.number).arg(line.text.trimmed()));
    }
    EXPECT_TRUE(found.isEmpty()) << found.join("\n").toStdString();
}

// A sentence or word a view shows goes through qsTr(); bare texts are codes and abbreviations
// ("LAT", "SOS", "IP:"), markup, or the keyboard's own key labels. (The scripts' "text" keys are
// data that their views translate when they show it.)
TEST(InstalledTextsSpelling, ShownWordsAreTranslatable)
{
    static QRegularExpression const bareText(
        QStringLiteral(R"re(\b(text|title|placeholderText|applyText|cancelText)\s*:\s*"([^"]*)")re"));
    static QRegularExpression const word(QStringLiteral("(^|[^a-z])[a-z]{3,}"));
    static QRegularExpression const markup(QStringLiteral("<[^>]*(>|$)"));
    QStringList found;
    for (InstalledLine const& line : installedLines()) {
        if (line.path.contains(QLatin1String("/VirtKeyboard/")) || !line.path.endsWith(QLatin1String(".qml")))
            continue;
        for (auto match = bareText.globalMatch(line.text); match.hasNext();) {
            QString const text = match.next().captured(2).remove(markup);
            if (text.contains(word))
                found.append(QStringLiteral("%1:%2: %3").arg(line.path).arg(line.number).arg(line.text.trimmed()));
        }
    }
    EXPECT_TRUE(found.isEmpty()) << found.join("\n").toStdString();
}

} // namespace
