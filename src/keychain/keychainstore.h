#pragma once

#include "app/secretstore.h"

// The desktop's secret store (the Secret Service of GNOME Keyring or KWallet) through QtKeychain, under
// the service "Zelvano": each entry carries the attributes server = "Zelvano" and user = its key. A call
// runs the keychain's job in a local event loop that takes no user input, until the store answers.
class KeychainStore : public SecretStore {
public:
    Reading read(const QString& key) override;
    bool write(const QString& key, const QString& secret, const QString& label) override;
    bool remove(const QString& key) override;
};
