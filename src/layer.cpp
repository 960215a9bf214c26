// Every layer library holds at least this unit, so a layer can be empty while it is built up.
