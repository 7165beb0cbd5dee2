// A page that cannot be made: it names a type that does not exist.
import QtQuick

Item {
    NoSuchTypeAnywhere {}
}
