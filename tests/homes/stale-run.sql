-- A header of 001 in agency 01 under its counter's number, and a run of
-- numbers in use the release remembered from there over the four numbers
-- after it, which were let go since and are free (as a run outliving its
-- numbers was left): the next take must give them again.
INSERT INTO MOV01A (TRANSACCION, NUMERO, MOVID) SELECT '001', CORRELATIVO, '001-' || CORRELATIVO FROM CORRE01 WHERE CODIGO = '001';
INSERT INTO TRAMOS_EN_USO (TRANSACCION, TABLA, DESDE, HASTA, SESIONES, CABECERAS) SELECT '001', 'MOV01A', CORRELATIVO, CORRELATIVO + 4, '', 1 FROM CORRE01 WHERE CODIGO = '001';
