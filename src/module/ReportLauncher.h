#pragma once

// Creates a new report window; modal: checks the server clock, shows it and frees it.
void ShowConsumoObjetoCusto(bool modal);
