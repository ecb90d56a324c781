// Backs the shortcuts settings page with a three-column table over the ShortcutsManager, reading
// the row count, descriptions, key and mouse text from it on every call. Capture takes two steps:
// capture or captureMouse records the row and puts the manager in capture mode, the manager
// reports the pressed input through onCapture or onMouseCapture, which store it and emit it for
// confirmation, and applyCapture or applyCaptureMouse then bind it to the stored row. Export and
// import reach only the sets folder, the listed media and the set files found there. The editing
// methods return false or do nothing until initialize has given a manager.
#define ECS_LOG_TAG "ShortcutsManager"
#include "ShortcutsModel.h"

#include "core/GuardedPaths.h"
#include "core/Log.h"
#include "core/SystemPaths.h"
#include "core/ecsUtils.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

using namespace velmora::logger;

namespace velmora::ecs::gui {

namespace {

// The set names that the export dialog accepts: a plain file name, never a path.
bool isPlainSetName(QString const& name)
{
    // Static, so the pattern is compiled once. It is anchored and allows one to fifteen characters
    // from the listed digit and letter ranges, underscore and hyphen, so a name with a slash or a
    // dot, such as "../x", fails.
    static QRegularExpression const allowed(
        QStringLiteral("^[0-9A-Za-z\\x{0410}-\\x{044F}\\x{0401}\\x{0451}_-]{1,15}$"));
    return allowed.match(name).hasMatch();
}

} // namespace

QString ShortcutsModel::setsFolder()
{
    return systemPath(QLatin1String(kSetsFolder));
}

ShortcutsModel::ShortcutsModel(QObject* parent) : QAbstractTableModel(parent) {}

bool ShortcutsModel::initialize(ShortcutsManager* manager)
{
    // The reset around the swap makes views drop rows counted from the previous manager.
    beginResetModel();
    m_manager = manager;
    endResetModel();
    // Registering this model as the callback lets capture results and row changes reach it.
    if (m_manager)
        m_manager->setCallback(this);
    // mkpath also succeeds when the folder exists. A failure is only logged and initialize still
    // returns true.
    if (!QDir().mkpath(setsFolder()))
        ECS_LOG_ERROR(WARNING) << "cannot create the shortcut sets folder " << setsFolder();
    return true;
}

QStringList ShortcutsModel::getListMedia()
{
    return ecsUtils::getAvaliableFlashes();
}

QStringList ShortcutsModel::setFolders()
{
    // The installation's folder comes first, then each medium.
    return QStringList{setsFolder()} + getListMedia();
}

QVariantMap ShortcutsModel::getListShortcutsOnMedia()
{
    QVariantMap sets;
    for (QString const& folder : setFolders()) {
        QFileInfoList const files =
            QDir(folder).entryInfoList({QStringLiteral("*.kbd")}, QDir::Files | QDir::NoSymLinks);
        for (QFileInfo const& file : files)
            sets.insert(QDir::cleanPath(file.absoluteFilePath()), file.baseName());
    }
    return sets;
}

bool ShortcutsModel::resetToDefaults()
{
    if (!m_manager)
        return false;
    // Every row may change, so views re-read the whole table.
    beginResetModel();
    bool const reset = m_manager->reset();
    endResetModel();
    return reset;
}

bool ShortcutsModel::exportShortcuts(QString mediapath, QString filename)
{
    QString const failure = tr("An error occurred while exporting the shortcut set.");
    // The report starts as the failure text, so each early return leaves it set. Only success
    // overwrites it.
    m_exportReport = failure;
    if (!m_manager)
        return false;
    // Cleaned so that "/media/usb/" and "/media/usb" compare equal with the listed folders.
    QString const folder = QDir::cleanPath(mediapath.isEmpty() ? setsFolder() : mediapath);
    QStringList const allowedFolders = setFolders();
    bool const listedFolder = std::any_of(allowedFolders.cbegin(), allowedFolders.cend(), [&](QString const& allowed) {
        return QDir::cleanPath(allowed) == folder;
    });
    if (!listedFolder || !isPlainSetName(filename)) {
        ECS_LOG_ERROR(WARNING) << "shortcut set export refused: " << mediapath << " " << filename;
        return false;
    }
    // Written into a fresh folder there, then given a free name: a set of that name already there
    // is never replaced.
    QString const name = filename + QStringLiteral(".kbd");
    MediumWriter writer(folder);
    // saveAs runs only on a ready writer, and place only after saveAs succeeded. An empty result
    // stands for any of these failures.
    QString const written = writer.isReady() && m_manager->saveAs(writer.stagingPath(name).toUtf8().toStdString())
                                ? writer.place(name)
                                : QString();
    if (written.isEmpty()) {
        m_exportReport = writer.explained(failure, {name});
        // Logs the set name when the writer was ready, so saving or placing failed; otherwise logs
        // the writer's own failure.
        ECS_LOG_ERROR(ERROR) << "shortcut set export failed: " << (writer.isReady() ? name : writer.failure()) << ": "
                             << m_exportReport;
        return false;
    }
    ECS_LOG(INFO) << "shortcut set exported to " << written;
    // Only the file name is reported, which may be a free name such as "night_2.kbd" rather than
    // the one asked for.
    m_exportReport = tr("Export completed successfully.") + QLatin1Char(' ') +
                     tr("File: %1").arg(QFileInfo(written).fileName());
    return true;
}

bool ShortcutsModel::importShortcuts(QString filename)
{
    m_importFailure.clear();
    if (!m_manager)
        return false;
    // A relative path or one with ".." is resolved and cleaned first. Only an exact key of the
    // listed sets passes. A refusal here leaves m_importFailure empty because it was cleared
    // above.
    QString const path = filename.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(filename).absoluteFilePath());
    if (path.isEmpty() || !getListShortcutsOnMedia().contains(path)) {
        ECS_LOG_ERROR(WARNING) << "shortcut set import refused: " << filename;
        return false;
    }
    beginResetModel();
    // Read as every file of a medium is: a refused set leaves the officer's bindings as they were.
    bool const imported =
        m_manager->open(path.toUtf8().toStdString(), FileOrigin::Medium, &m_importFailure) && m_manager->save();
    endResetModel();
    return imported;
}

unsigned long ShortcutsModel::managerRow(int index)
{
    return index < 0 ? static_cast<unsigned long>(-1) : static_cast<unsigned long>(index);
}

void ShortcutsModel::capture(int index)
{
    if (!m_manager)
        return;
    // The row is kept until the next capture. Both onCapture and applyCapture read it.
    m_captureRow = index;
    m_manager->setKeyCapture(true);
}

bool ShortcutsModel::applyCapture()
{
    // Applies the last key reported by onCapture. Before any capture the row is -1 and goes to the
    // manager out of range.
    return m_manager && m_manager->setShortcut(managerRow(m_captureRow), m_capturedKey, m_capturedModifiers);
}

void ShortcutsModel::cancelCapture()
{
    if (m_manager)
        m_manager->setKeyCapture(false);
}

bool ShortcutsModel::dissable(int index)
{
    return m_manager && m_manager->dissable(managerRow(index));
}

void ShortcutsModel::captureMouse(int index)
{
    if (!m_manager)
        return;
    m_mouseCaptureRow = index;
    m_manager->setMouseCapture(true);
}

bool ShortcutsModel::applyCaptureMouse()
{
    return m_manager && m_manager->setMouseButtons(managerRow(m_mouseCaptureRow), m_capturedButton);
}

void ShortcutsModel::cancelCaptureMouse()
{
    if (m_manager)
        m_manager->setMouseCapture(false);
}

bool ShortcutsModel::dissableMouseHandler(int index)
{
    return m_manager && m_manager->dissableMouseHandler(managerRow(index));
}

int ShortcutsModel::rowCount(QModelIndex const& parent) const
{
    if (parent.isValid() || !m_manager)
        return 0;
    return static_cast<int>(m_manager->getCountHandlers());
}

int ShortcutsModel::columnCount(QModelIndex const& parent) const
{
    // data reads only the row and role, so the three columns carry the same values.
    return parent.isValid() ? 0 : 3;
}

QVariant ShortcutsModel::data(QModelIndex const& index, int role) const
{
    if (!index.isValid() || !m_manager)
        return {};
    auto const row = static_cast<unsigned long>(index.row());
    switch (role) {
    case DescriptionRole:
        return m_manager->getDescription(row);
    case KeySequenceRole: {
        QString const keys = m_manager->getKeySequence(row);
        return keys.isEmpty() ? tr("Disabled") : keys;
    }
    case MouseButtonsRole: {
        QString const buttons = m_manager->getMouseButtons(row);
        // The manager returns empty text for a row without a mouse binding.
        return buttons.isEmpty() ? tr("unused") : buttons;
    }
    default:
        return {};
    }
}

QHash<int, QByteArray> ShortcutsModel::roleNames() const
{
    return {{DescriptionRole, "DescriptionRole"},
            {KeySequenceRole, "KeySequenceRole"},
            {MouseButtonsRole, "MouseButtonsRole"}};
}

void ShortcutsModel::onShortcutChanged(unsigned long row)
{
    // Only column 1 of the row is announced, with no role list, so views refresh every role of
    // that cell.
    QModelIndex const changed = index(static_cast<int>(row), 1);
    emit dataChanged(changed, changed);
}

void ShortcutsModel::onCapture(int key, unsigned int modifiers)
{
    if (!m_manager)
        return;
    m_capturedKey = key;
    m_capturedModifiers = modifiers;
    // Nothing is bound yet. The stored key and modifiers wait for applyCapture, and the signal
    // carries the row's description and the key text for confirmation.
    emit resultShortcutCaptureSignal(m_manager->getDescription(managerRow(m_captureRow)),
                                     ShortcutsConfigItem::toString(key, modifiers));
}

void ShortcutsModel::onMouseCapture(int button)
{
    if (!m_manager)
        return;
    m_capturedButton = button;
    // The button is only stored here. applyCaptureMouse binds it to m_mouseCaptureRow.
    emit resultMouseCaptureSignal(m_manager->getDescription(managerRow(m_mouseCaptureRow)),
                                  ShortcutsConfigItem::mouseButtonsToString(button));
}

} // namespace velmora::ecs::gui
