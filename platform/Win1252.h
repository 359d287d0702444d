#pragma once
// Windows-1252, the 8-bit code page of language files and of the host-link wire format.
// Qt has no codec for it without ICU, so this small table decodes and encodes at those
// boundaries. The five unassigned bytes (81, 8D, 8F, 90, 9D) decode to the C1 controls of the
// same value; characters outside the code page encode as '?'.

#include <QByteArray>
#include <QChar>
#include <QString>

QChar Win1252ToChar(unsigned char byte);
// The byte of a character, or -1 when the code page has none.
int CharToWin1252(QChar c);
QString DecodeWin1252(const QByteArray& bytes);
QByteArray EncodeWin1252(const QString& text);
