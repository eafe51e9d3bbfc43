#pragma once

#include "app/secretstore.h"

// The desktop's secret store (the Secret Service of GNOME Keyring or KWallet) through QtKeychain, under
// the service "Zelvano". A call runs the keychain's job in a local event loop that takes no user input
// and gives up after a few seconds: a store that does not answer by then counts as none.
class KeychainStore : public SecretStore {
public:
    Reading read(const QString& key) override;
    bool write(const QString& key, const QString& secret) override;
    bool remove(const QString& key) override;
};
