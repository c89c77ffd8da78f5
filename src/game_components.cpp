// Registers every game component type with the component registry (filled in as subsystems land).
