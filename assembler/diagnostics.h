// Error reporting of the assembler: every fault found in a source is one
// line "error:<line>:<message>" on standard error. The editor parses these
// lines, so their form and texts never change. Texts are Latin-1.
#ifndef TARNIC_DIAGNOSTICS_H
#define TARNIC_DIAGNOSTICS_H

// Prints the error line for message with the scanner's current line number.
void ShowError(const char* message);

// The parser's syntax-error report: the same line, whatever bison says.
void yyerror(const char* message);

// A second pass may run on labels placed by a quick scan instead of the
// first pass (see LabelScan). Its messages then wait in memory until it
// ends, and anything the first pass would have reported or stopped at
// ends it at once with FirstPassNeeded, so that both passes run after all.
struct FirstPassNeeded {};
// Thrown instead at a syntax error with nothing before it that the first
// pass reports: the first pass would stop there, with that one message.
struct FirstPassStops {};
void DeferMessages();
bool MessagesDeferred();
// Writes the waiting messages, and stops deferring.
void ReleaseMessages();
// Forgets them, and stops deferring.
void DropMessages();
// An error the first pass reports too (a syntax error, a constant defined
// twice); or, for output of its own, the mere fact of it.
void ShowFirstPassError(const char* message);
void FirstPassFindsSomething();

// The message texts, byte for byte (accented letters in Latin-1).
namespace msg {
inline constexpr const char* kParseError = "parse error";
inline constexpr const char* kBadRegister = "N\xfa" "mero de registro incorrecto";
inline constexpr const char* kNameTooLong = "Identificador demasiado largo";
inline constexpr const char* kDuplicateConstant = "Identificador definido por duplicado";
inline constexpr const char* kDuplicateLabel = "Identificador declarado dos veces";
inline constexpr const char* kUnknownName = "Identificador desconocido";
inline constexpr const char* kAddressRange = "Direcci\xf3" "n fuera de rango";
inline constexpr const char* kInvalidCombination = "Combinaci\xf3" "n de operandos no v\xe1" "lida";
inline constexpr const char* kWrongCombination = "Combinaci\xf3" "n incorrecta de operandos";
inline constexpr const char* kDestIncompatible = "Operando destino incompatible con fuentes";
inline constexpr const char* kDestWrong = "Operando destino incorrecto";
inline constexpr const char* kSourcesIncompatible = "Operandos fuente incompatibles";
inline constexpr const char* kCannotShift = "El resultado de la ALU no puede desplazarse";
inline constexpr const char* kNothingToShift = "No hay nada que desplazar";
inline constexpr const char* kAlreadyShifting = "Ya se est\xe1" " efecuando un desplazamiento";
inline constexpr const char* kConstFieldUsed = "El campo \"Const\" ya ha sido utilizado";

// Standard-output texts of the driver and the scanner (printf formats).
inline constexpr const char* kUsage = "Error en los par\xe1" "metros. Sintaxis: vessa fuente\n";
inline constexpr const char* kFileNotFound = "Fichero no encontrado: %s\n";
inline constexpr const char* kCannotCreateOutput = "Error al crear el fichero de salida\n";
inline constexpr const char* kCannotWriteOutput = "Error al escribir el fichero de salida\n";
// Followed by the character itself and a line end.
inline constexpr const char* kUnrecognized = "Unrecognized character: (%d) ";

// Fatal conditions, on standard error.
inline constexpr const char* kReadFailed = "input in flex scanner failed";
inline constexpr const char* kSourceTooLarge = "Fichero fuente demasiado grande (m\xe1" "s de 64 MiB)";
inline constexpr const char* kOutOfMemory = "Memoria insuficiente";
}  // namespace msg

#endif
