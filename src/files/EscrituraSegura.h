#pragma once

// Writing texts into files: the code page check and the streamed encoders, and the atomic
// replacement of a file as the save and the copy use it, with the user's reasons.

#include "files/ResultadoArchivo.h"
#include "platform/ArchivosSistema.h"

#include <QString>
#include <QStringView>

#include <functional>

namespace quertix::archivos {

// Why the text cannot be written as Windows-1252 (naming its first character that has no
// byte there, and the line), or an empty string when it can. Reads the text once, fast.
QString motivoSinWindows1252(QStringView texto);

// Writes a text as Windows-1252, through a small buffer: a text of many megabytes is never
// held a second time, and is read only once. 0, the errno, or kSinByte when it meets a
// character the code page has no byte for (motivoSinWindows1252 then says which); what was
// written by then is not the text, and must be thrown away.
constexpr int kSinByte = -1;
int escribirTexto1252(int fd, QStringView texto);
// The same as UTF-8 (utf8) or as Windows-1252, with each CR LF of the text written as LF alone
// (soloLf) or as it is: the bytes BytesDelAnexo gives, through the same small buffer.
// `avance`, when given, hears after each block how many characters are written, plus `antes`,
// of the text's length plus `antes`; its no stops the write with ECANCELED.
int escribirTextoComo(int fd, QStringView texto, bool utf8, bool soloLf, const AvanceArchivo& avance = {},
                      qint64 antes = 0);

// Atomic replacement of a file by the one protocol (platform/ReemplazoAtomico.h) with a hidden
// temporary beside it: the refusals GuardarTexto documents, the replaced file's owner and
// permissions kept (a new file gets the umask's), and the reasons in the user's words. It
// answers only once the new file and its name are on the disk. `volcar` writes
// the new content into the descriptor and answers 0 or an errno.
ResultadoArchivo reemplazarAtomico(const QString& ruta, const std::function<int(int fd)>& volcar);

} // namespace quertix::archivos
