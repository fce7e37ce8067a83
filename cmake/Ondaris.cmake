# Shared helpers of the build.

# Collects the sources of a folder tree (new files are picked up at build time).
function(ondaris_sources out)
  set(result)
  foreach(dir ${ARGN})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
    list(APPEND result ${found})
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

set(ONDARIS_PCH
  <QtCore/QString> <QtCore/QStringList> <QtCore/QVariant> <QtCore/QDateTime>
  <QtCore/QList> <QtCore/QHash> <QtCore/QMap> <QtCore/QObject> <QtCore/QTimer>
  <QtGui/QColor> <QtGui/QFont> <QtWidgets/QWidget> <QtWidgets/QLabel>
  <QtWidgets/QPushButton> <QtWidgets/QLineEdit> <QtWidgets/QComboBox>
  <QtWidgets/QCheckBox> <QtWidgets/QDialog>
  <memory> <vector> <string> <functional> <optional> <stdexcept>)
