-- Objects of an office's own in a home of the previous release: price tiers
-- ("tramos") with a log, triggers named like the release's own number-run
-- triggers (on the office's table and on a movement table), functions named
-- like theirs, one called by a trigger of a movement table under a name of
-- its own, and a view.
CREATE TABLE tramos_precios (desde INTEGER NOT NULL, hasta INTEGER NOT NULL, precio NUMERIC(19,4));
CREATE TABLE tramos_bitacora (nota VARCHAR(60));
INSERT INTO tramos_precios VALUES (1, 10, 5), (11, 100, 4);
CREATE FUNCTION registra_tramo() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN INSERT INTO tramos_bitacora VALUES (TG_NAME); RETURN NULL; END $$;
CREATE TRIGGER ventas_tramos_log AFTER UPDATE ON tramos_precios FOR EACH ROW EXECUTE FUNCTION registra_tramo();
CREATE FUNCTION tramos_precios_tramos_ad_fn() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN INSERT INTO tramos_bitacora VALUES ('BORRADO'); RETURN NULL; END $$;
CREATE TRIGGER tramos_precios_tramos_ad AFTER DELETE ON tramos_precios FOR EACH STATEMENT EXECUTE FUNCTION tramos_precios_tramos_ad_fn();
CREATE FUNCTION calc_tramos_fn() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN INSERT INTO tramos_bitacora VALUES ('CABECERA'); RETURN NULL; END $$;
CREATE TRIGGER mov01a_auditoria AFTER UPDATE ON mov01a FOR EACH ROW EXECUTE FUNCTION calc_tramos_fn();
CREATE TRIGGER mov01b_tramos_log AFTER DELETE ON mov01b FOR EACH ROW EXECUTE FUNCTION registra_tramo();
CREATE VIEW tramos_vigentes AS SELECT desde, hasta, precio FROM tramos_precios;
