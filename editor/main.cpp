#include "app.h"

wxIMPLEMENT_APP(App);
