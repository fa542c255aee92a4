#!/bin/sh
# make_test_certs.sh DIR: test certificates for the local HTTPS server, made with the openssl command.
#   ca.pem/ca.key          a CA
#   server.pem/server.key  a server certificate it signed (subjectAltName IP:127.0.0.1)
#   other.pem              a second CA that signed nothing here
#   rogue.pem/rogue.key    a self-signed server certificate nobody trusts (same subjectAltName)
set -eu
cd "$1"
ec="-newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes"
ca="-addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign,cRLSign"
openssl req -x509 $ec -keyout ca.key -out ca.pem -days 2 -subj /CN=TabloraTestCA $ca 2>/dev/null
openssl req -x509 $ec -keyout other.key -out other.pem -days 2 -subj /CN=OtherCA $ca 2>/dev/null
openssl req $ec -keyout server.key -out server.csr -subj /CN=127.0.0.1 2>/dev/null
printf 'subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n' >server.ext
openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial -out server.pem -days 2 \
    -extfile server.ext 2>/dev/null
openssl req -x509 $ec -keyout rogue.key -out rogue.pem -days 2 -subj /CN=127.0.0.1 \
    -addext subjectAltName=IP:127.0.0.1 2>/dev/null
