-- A plant of realistic size for the benchmarks: 400 workers among 3,000 ERP people,
-- 2,000 products in 12 nomenclature groups, 24 operation types, about 5,000 operations,
-- and five years of shift records (about 750,000), with hours grids built from them, and
-- the same years of auxiliary work (generate_aux.sql, about 48,000 records).
-- Loaded into a database made from sql/schema.sql. Deterministic.
SELECT setseed(0.42);

-- Other people of the ERP (office staff and the like), with ids the ERP gives them.
INSERT INTO cmn_contractor.person (s_caption)
SELECT 'Сотрудник ' || g FROM generate_series(1, 2600) g;

-- Workers; the trigger finds each a person of the ERP under the same id.
INSERT INTO accounts_dep.person (id, fio, s_staffpos_hl)
SELECT g, 'Рабочий ' || lpad(g::text, 3, '0') || ' ' || chr(1040 + g % 28) || '.' || chr(1040 + g % 17) || '.',
       'Цех ' || (1 + g % 4)
FROM generate_series(1, 400) g;
-- Forty of them are known to the ERP only by their code (a person under another id).
UPDATE cmn_contractor.person SET id = id + 500000 WHERE id BETWEEN 1 AND 400 AND id % 10 = 0;

INSERT INTO cmn_classifier.item (id, s_caption, b_excluded)
SELECT 1000 + g, 'Группа ' || g, 0 FROM generate_series(1, 12) g;

INSERT INTO cmn_gds_and_srv.gds_and_srv (id, s_caption, massa, id_class_item)
SELECT 20000 + g, 'ИЗД-' || lpad(g::text, 4, '0'), round((random() * 2)::numeric, 3), 1001 + g % 12
FROM generate_series(1, 2000) g;

INSERT INTO accounts_dep.vid_oper (id, vid)
SELECT 200 + g, (ARRAY['Резка','Гибка','Штамповка','Сварка','Сборка','Шлифовка','Упаковка','Контроль',
                       'Зачистка','Сверловка','Фрезеровка','Токарная','Клепка','Правка','Маркировка','Навивка',
                       'Пайка','Обрезка','Пробивка','Вырубка','Закалка','Полировка','Монтаж','Наладка'])[g]
FROM generate_series(1, 24) g;

-- Two or three operations a product, each with one or two norms.
INSERT INTO accounts_dep.oper (id, vid, naimen, i_id, cena_new)
SELECT 30000 + (p - 1) * 3 + k, 201 + (p * 7 + k * 5) % 24, (p + k) % 2, 20000 + p, 0
FROM generate_series(1, 2000) p, generate_series(1, 3) k
WHERE k <= 2 + p % 2;

INSERT INTO accounts_dep.norm (o_id, norma, prize, price)
SELECT o.id, 100 + (o.id % 50) * 10, 0, round((0.5 + random() * 20)::numeric, 2)
FROM accounts_dep.oper o WHERE o.id >= 30000;
INSERT INTO accounts_dep.norm (o_id, norma, prize, price)
SELECT o.id, 200, 5, round((0.5 + random() * 20)::numeric, 2)
FROM accounts_dep.oper o WHERE o.id >= 30000 AND o.id % 4 = 0;

-- Shift records: on every working day of five years each worker has about one and a half
-- records, mostly in his own shift.
CREATE TEMP TABLE bench_ops AS
SELECT row_number() OVER (ORDER BY id) AS n, id, i_id FROM accounts_dep.oper WHERE id >= 30000;

INSERT INTO accounts_dep.smena (w_id, i_id, o_id, cena, kol_vo, brak, data, smena, color, time, vvod, ok, prize)
SELECT w, op.i_id, op.id, round((0.5 + random() * 20)::numeric, 2), 10 + (random() * 900)::int,
       CASE WHEN random() < 0.1 THEN 1 ELSE 0 END, d::date,
       CASE WHEN random() < 0.05 THEN 4 ELSE 1 + w % 3 END,
       0, 1 + (random() * 7)::int, d + interval '16 hours', CASE WHEN random() < 0.7 THEN 'ok' ELSE 'no' END, 0
FROM generate_series(date '2021-12-01', date '2026-11-30', interval '1 day') d
CROSS JOIN generate_series(1, 400) w
CROSS JOIN LATERAL (SELECT CASE WHEN random() < 0.5 + 0 * w THEN 2 ELSE 1 END AS cnt) c
CROSS JOIN LATERAL generate_series(1, c.cnt) r
JOIN bench_ops op ON op.n = 1 + ((w * 131 + r * 17 + extract(doy FROM d)::int * 7) % 5000)
WHERE extract(isodow FROM d) < 6 AND random() < 0.97;

-- Hours grids consistent with the records: one row per worker, shift and month.
INSERT INTO accounts_dep.h_tabel (w_id, smena, month, year,
    d1, d2, d3, d4, d5, d6, d7, d8, d9, d10, d11, d12, d13, d14, d15, d16,
    d17, d18, d19, d20, d21, d22, d23, d24, d25, d26, d27, d28, d29, d30, d31)
SELECT w_id, smena, extract(month FROM data)::int, extract(year FROM data)::int,
    sum(time) FILTER (WHERE extract(day FROM data) = 1),  sum(time) FILTER (WHERE extract(day FROM data) = 2),
    sum(time) FILTER (WHERE extract(day FROM data) = 3),  sum(time) FILTER (WHERE extract(day FROM data) = 4),
    sum(time) FILTER (WHERE extract(day FROM data) = 5),  sum(time) FILTER (WHERE extract(day FROM data) = 6),
    sum(time) FILTER (WHERE extract(day FROM data) = 7),  sum(time) FILTER (WHERE extract(day FROM data) = 8),
    sum(time) FILTER (WHERE extract(day FROM data) = 9),  sum(time) FILTER (WHERE extract(day FROM data) = 10),
    sum(time) FILTER (WHERE extract(day FROM data) = 11), sum(time) FILTER (WHERE extract(day FROM data) = 12),
    sum(time) FILTER (WHERE extract(day FROM data) = 13), sum(time) FILTER (WHERE extract(day FROM data) = 14),
    sum(time) FILTER (WHERE extract(day FROM data) = 15), sum(time) FILTER (WHERE extract(day FROM data) = 16),
    sum(time) FILTER (WHERE extract(day FROM data) = 17), sum(time) FILTER (WHERE extract(day FROM data) = 18),
    sum(time) FILTER (WHERE extract(day FROM data) = 19), sum(time) FILTER (WHERE extract(day FROM data) = 20),
    sum(time) FILTER (WHERE extract(day FROM data) = 21), sum(time) FILTER (WHERE extract(day FROM data) = 22),
    sum(time) FILTER (WHERE extract(day FROM data) = 23), sum(time) FILTER (WHERE extract(day FROM data) = 24),
    sum(time) FILTER (WHERE extract(day FROM data) = 25), sum(time) FILTER (WHERE extract(day FROM data) = 26),
    sum(time) FILTER (WHERE extract(day FROM data) = 27), sum(time) FILTER (WHERE extract(day FROM data) = 28),
    sum(time) FILTER (WHERE extract(day FROM data) = 29), sum(time) FILTER (WHERE extract(day FROM data) = 30),
    sum(time) FILTER (WHERE extract(day FROM data) = 31)
FROM accounts_dep.smena
WHERE w_id BETWEEN 1 AND 400
GROUP BY w_id, smena, extract(month FROM data), extract(year FROM data);

SELECT setval('accounts_dep.smena_id_seq', (SELECT max(id) FROM accounts_dep.smena));
ANALYZE;

\ir generate_aux.sql
